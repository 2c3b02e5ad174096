#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Bad content: names the file and the field (a JSON path such as "/objects/3/components/0/time").
/// Thrown only while content loads at start-up; the program reports it in one line and exits.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(file + ": " + field + ": " + message), m_file(std::move(file)),
          m_field(std::move(field)) {}
    const std::string& File() const { return m_file; }
    const std::string& Field() const { return m_field; }

  private:
    std::string m_file;
    std::string m_field;
};

} // namespace engine
