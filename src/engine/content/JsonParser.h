#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// The one way the game turns JSON text from outside (content files, settings, save records, replays)
/// into a document. Besides the syntax, it refuses what would bring the program down later: nesting
/// deeper than kMaxDepth (walking or printing such a document would run out of stack), numbers a
/// double cannot hold, such as 1e999, and a key given twice in one object (which of the two values is
/// meant cannot be told). Every refusal says where in the document it happened.
class JsonParser {
  public:
    /// Deepest nesting of arrays and objects a document may have; the outermost array or object is
    /// level 1. The game's own files stay below 10.
    static constexpr std::size_t kMaxDepth = 64;

    struct Failure {
        enum class Kind { Syntax, TooDeep, NumberOutOfRange, DuplicateKey };
        Kind kind = Kind::Syntax;
        std::string source;  ///< the file or record the text came from
        std::string path;    ///< JSON path of the value being read, "/" for the document itself
        std::string message; ///< for syntax errors it carries the line and column
        /// Where the parser stopped, counted in bytes from 1 (one past the end when the text ends too
        /// soon); 0 for nesting too deep and for a key given twice, which are refused by level and by
        /// key rather than by place.
        std::size_t byte = 0;

        /// "<source>: <path>: <message>".
        std::string Line() const { return source + ": " + path + ": " + message; }
    };

    JsonParser() = delete;

    /// Parses `text`. On success `out` holds the document; otherwise `out` is null and `failure` says
    /// what and where.
    static bool Parse(std::string_view text, std::string_view source, nlohmann::json& out, Failure& failure);

    /// Parses `text` or throws ContentError. Syntax errors name `fileField` as the field (they are about
    /// the text, not a value) and give the line, column and JSON path in the message; the other
    /// refusals name the JSON path as the field.
    static nlohmann::json ParseOrThrow(std::string_view text, const std::string& source,
                                       const std::string& fileField = "/");
};

} // namespace engine
