#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Bad content: names the file and the field (a JSON path such as "/objects/3/components/0/time").
/// Thrown only while content loads at start-up; the program reports it in one line and exits.
///
/// The line is "<file>: <field>: <message>". Field and message may carry text of the file (keys, names),
/// so their control characters are shown as codes such as <U+000A>: the line stays one line, whole
/// (a NUL would end it where it is read as text) and sends nothing to the terminal. File() and Field()
/// keep them as they are.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(file + ": " + Printable(field) + ": " + Printable(message)),
          m_file(std::move(file)), m_field(std::move(field)) {}
    const std::string& File() const { return m_file; }
    const std::string& Field() const { return m_field; }

  private:
    static std::string Printable(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u != 0x7f) {
                out += c;
                continue;
            }
            char code[10];
            std::snprintf(code, sizeof code, "<U+%04X>", u);
            out += code;
        }
        return out;
    }

    std::string m_file;
    std::string m_field;
};

} // namespace engine
