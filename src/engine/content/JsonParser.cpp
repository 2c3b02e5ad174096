/*
 * Builds an nlohmann document from the library's SAX events, so that limits are checked while the
 * text is still being read. Parse hands a DomBuilder to sax_parse; values go into the innermost
 * open container, and a handler that returns false stops the parse. The builder writes the reason
 * and the path into the caller's Failure at the moment of refusal, and ParseOrThrow turns that
 * Failure into a ContentError.
 */
#include "engine/content/JsonParser.h"

#include <utility>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {

namespace {

using json = nlohmann::json;

/// Builds the document from the parser's events (the parser itself keeps no recursion of its own),
/// knowing at every step the JSON path of the value being read and how deep it is.
class DomBuilder final : public json::json_sax_t {
  public:
    DomBuilder(json& root, JsonParser::Failure& failure) : m_root(root), m_failure(failure) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(json(std::move(v))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        Frame& f = m_open.back();
        // Presence is what counts, so a key whose first value was null is still a duplicate.
        const bool twice = f.value->contains(k);
        // Stored before a refusal so that the path from Here ends in the repeated key.
        f.key = std::move(k);
        f.keyed = true;
        if (twice) {
            Fail(JsonParser::Failure::Kind::DuplicateKey, "duplicate key");
            return false;
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const json::exception& ex) override {
        m_failure.byte = position;
        if (ex.id == 406) { // the number does not fit a double
            Fail(JsonParser::Failure::Kind::NumberOutOfRange, "number out of range");
            return false;
        }
        std::string what = ex.what();
        if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
            what.erase(0, p + 2);
        Fail(JsonParser::Failure::Kind::Syntax, what);
        return false;
    }

  private:
    struct Frame {
        // Points into the document under m_root. It stays valid while the frame is open because
        // only the innermost container grows, so no array around an open one reallocates.
        json* value;
        std::string key; // objects: the member being read
        bool keyed = false;
    };

    /// Places a finished value where the parser is and returns it.
    json* Place(json&& v) {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Frame& f = m_open.back();
        if (f.value->is_array()) {
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        json& slot = (*f.value)[f.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(json&& container) {
        // Checked before placing: with 64 containers open, the 65th is refused and never enters
        // the document.
        if (m_open.size() >= JsonParser::kMaxDepth) {
            Fail(JsonParser::Failure::Kind::TooDeep,
                 "nested deeper than " + std::to_string(JsonParser::kMaxDepth) + " levels");
            return false;
        }
        m_open.push_back({Place(std::move(container)), {}, false});
        return true;
    }
    bool Close() {
        m_open.pop_back();
        return true;
    }

    /// The path of the value being read: in the innermost array the next element, in the arrays
    /// around it their last (still open) one.
    std::string Here() const {
        std::string path;
        for (std::size_t i = 0; i < m_open.size(); ++i) {
            const Frame& f = m_open[i];
            if (f.value->is_array()) {
                // For {"a": [1, [2, stopped at the next value, the outer array holds 2 elements
                // and gives 1, and the innermost gives its size 1: "/a/1/1".
                std::size_t n = f.value->size();
                path += "/" + std::to_string(i + 1 == m_open.size() ? n : n - 1);
            } else if (f.keyed) {
                path += "/" + f.key;
            }
        }
        return path.empty() ? "/" : path;
    }
    // Must run while m_open still describes the stopping point, because the path is taken from it.
    void Fail(JsonParser::Failure::Kind kind, std::string message) {
        m_failure.kind = kind;
        m_failure.path = Here();
        m_failure.message = std::move(message);
    }

    json& m_root;
    JsonParser::Failure& m_failure;
    std::vector<Frame> m_open;
};

} // namespace

bool JsonParser::Parse(std::string_view text, std::string_view source, json& out, Failure& failure) {
    out = nullptr;
    failure = Failure{};
    failure.source = std::string(source);
    // Built aside so that a half-read document never reaches out.
    json doc;
    DomBuilder builder(doc, failure);
    const char* begin = text.data();
    // Text left over after the first value is a syntax error too, as sax_parse is strict by
    // default.
    if (!json::sax_parse(begin, begin + text.size(), &builder)) {
        if (failure.message.empty()) failure.message = "not valid JSON"; // not expected: every stop says why
        return false;
    }
    out = std::move(doc);
    return true;
}

json JsonParser::ParseOrThrow(std::string_view text, const std::string& source,
                              const std::string& fileField) {
    json doc;
    Failure failure;
    if (Parse(text, source, doc, failure)) return doc;
    if (failure.kind != Failure::Kind::Syntax) throw ContentError(source, failure.path, failure.message);
    std::string message = "not valid JSON: " + failure.message;
    // A path of "/" would add nothing to the line and column.
    if (failure.path != "/") message += " (in " + failure.path + ")";
    throw ContentError(source, fileField, message);
}

} // namespace engine
