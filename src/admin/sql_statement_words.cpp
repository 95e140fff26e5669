/*
 * Splits a typed SQL text into statements and each statement into lower-case words, so that a
 * caller can judge it without running it. One Reader makes one pass: step() looks at the character
 * at i_, moves i_ forward and may append a token to current_, which a ";" or the end of the text
 * moves into statements_. The SqlReading decides which quoting and comment rules apply, so one
 * text can give different words on different readings. Nothing is reported as an error: an
 * unclosed quote or comment runs to the end of the text.
 */
#include "admin/sql_statement_words.h"

#include <algorithm>
#include <cctype>

#include "common/text.h"

namespace morvantis::admin {

namespace {

// Bytes from 0x80 up count as word characters, so a name in UTF-8 stays one word. "$" joins in
// only on a reading with dollar quotes, where a$b is one word; elsewhere it is a mark of its own.
bool word_char(unsigned char c, const SqlReading& reading) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80 ||
           (reading.dollar_quotes && c == '$');
}

// Good for one pass only, as statements() moves its result out. It keeps a view of the text and a
// reference to the reading, so both must outlive it.
class Reader {
public:
    Reader(std::string_view text, const SqlReading& reading) : text_(text), reading_(reading) {}

    std::vector<std::vector<std::string>> statements() {
        while (i_ < text_.size()) step();
        end_statement();
        return std::move(statements_);
    }

private:
    bool at(std::string_view s) const { return text_.substr(i_, s.size()) == s; }

    // Every branch must move i_ forward, or the loop in statements() would not end.
    void step() {
        const char c = text_[i_];
        if (at("--")) {
            while (i_ < text_.size() && text_[i_] != '\n') ++i_;
        } else if (at("/*")) {
            skip_block_comment();
        } else if (c == '\'') {
            skip_quoted('\'', backslash_escapes_here());
            token("'");
        } else if (c == '"') {
            // Asked before quoted_name moves i_, because the test looks at the characters just
            // before the opening quote.
            const bool unicode_escapes = unicode_escapes_here();
            quoted_name('"');
            if (unicode_escapes) current_.back() = kUnicodeEscapedName;
        } else if (reading_.bracket_names && c == '[') {
            const std::size_t start = i_ + 1;
            // With no "]" left, find gives npos and both min calls bring the position back to the
            // text's end.
            const std::size_t close = std::min(text_.find(']', start), text_.size());
            i_ = std::min(close + 1, text_.size());
            token("\"" + ascii_lower(text_.substr(start, close - start)));
        } else if (reading_.bracket_names && c == '`') {
            quoted_name('`');
        } else if (c == '$' && dollar_quote_at_i()) {
            // Tested before the word branch, since "$" is a word character on this reading too.
            // "$1" fails the test and becomes the word "$1".
            skip_dollar_quoted();
            token("'");
        } else if (c == ';') {
            ++i_;
            end_statement();
        } else if (word_char(static_cast<unsigned char>(c), reading_)) {
            std::size_t start = i_;
            while (i_ < text_.size() && word_char(static_cast<unsigned char>(text_[i_]), reading_)) ++i_;
            token(ascii_lower(text_.substr(start, i_ - start)));
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) token(std::string(1, c));
            ++i_;
        }
    }

    void skip_block_comment() {
        int depth = 0;
        while (i_ < text_.size()) {
            if (at("/*") && (depth == 0 || reading_.nested_comments)) {
                ++depth;
                i_ += 2;
            } else if (at("*/")) {
                i_ += 2;
                if (--depth == 0) return;
            } else {
                ++i_;
            }
        }
    }

    // E'...' (the E standing alone, not ending a word) on a reading that
    // knows it, or any quoted text on a reading with backslash escapes.
    bool backslash_escapes_here() const {
        if (reading_.backslash_escapes) return true;
        if (!reading_.escape_strings || i_ == 0 || (text_[i_ - 1] != 'E' && text_[i_ - 1] != 'e')) return false;
        // In type'x' the e ends a longer word, so it does not introduce an escape string.
        return i_ < 2 || !word_char(static_cast<unsigned char>(text_[i_ - 2]), reading_);
    }

    // U&"..." (the U standing alone, right before) on a reading that knows
    // escape strings: a name spelled with Unicode escapes.
    bool unicode_escapes_here() const {
        if (!reading_.escape_strings || i_ < 2 || text_[i_ - 1] != '&') return false;
        if (text_[i_ - 2] != 'U' && text_[i_ - 2] != 'u') return false;
        return i_ < 3 || !word_char(static_cast<unsigned char>(text_[i_ - 3]), reading_);
    }

    // The name quoted from i_ as the token '"' and its text, letter case
    // folded, a doubled quote read as one.
    void quoted_name(char quote) {
        const std::size_t start = i_ + 1;
        skip_quoted(quote, false);
        std::string name;
        // Drops the closing quote only when there is one: "a""b" gives a"b, and an unclosed name
        // keeps its last character.
        const std::size_t end = i_ > start && text_[i_ - 1] == quote ? i_ - 1 : i_;
        for (std::size_t j = start; j < end; ++j) {
            name += text_[j];
            if (text_[j] == quote) ++j;
        }
        token("\"" + ascii_lower(name));
    }

    // From the opening quote at i_ past the closing one; a doubled quote
    // stays inside. Unclosed: to the end.
    void skip_quoted(char quote, bool backslashes) {
        ++i_;
        while (i_ < text_.size()) {
            if (backslashes && text_[i_] == '\\') {
                i_ += 2;
                continue;
            }
            if (text_[i_] == quote) {
                if (i_ + 1 < text_.size() && text_[i_ + 1] == quote) {
                    i_ += 2;
                    continue;
                }
                ++i_;
                return;
            }
            ++i_;
        }
        // A backslash as the last character makes i_ jump past the end; this brings it back, as
        // substr in at() throws beyond it.
        i_ = text_.size();
    }

    // "$$" or "$tag$" at i_, not part of a word (a "$" inside a word is the
    // word's) and not a parameter ("$1").
    bool dollar_quote_at_i() {
        if (!reading_.dollar_quotes) return false;
        if (i_ > 0 && word_char(static_cast<unsigned char>(text_[i_ - 1]), reading_)) return false;
        std::size_t j = i_ + 1;
        if (j < text_.size() && !(text_[j] >= '0' && text_[j] <= '9')) {
            while (j < text_.size() && text_[j] != '$' && word_char(static_cast<unsigned char>(text_[j]), reading_)) ++j;
        }
        if (j >= text_.size() || text_[j] != '$') return false;
        // Kept with both "$" marks for skip_dollar_quoted, which looks for exactly this text as
        // the closing one.
        tag_ = std::string(text_.substr(i_, j + 1 - i_));
        return true;
    }

    void skip_dollar_quoted() {
        auto close = text_.find(tag_, i_ + tag_.size());
        i_ = close == std::string_view::npos ? text_.size() : close + tag_.size();
    }

    void token(std::string t) { current_.push_back(std::move(t)); }

    void end_statement() {
        if (!current_.empty()) statements_.push_back(std::move(current_));
        // A moved-from vector has no promised content, so it is cleared before the next statement.
        current_.clear();
    }

    std::string_view text_;
    const SqlReading& reading_;
    std::size_t i_ = 0;
    std::string tag_;
    std::vector<std::string> current_;
    std::vector<std::vector<std::string>> statements_;
};

}  // namespace

// The two server readings can disagree on where quoted text ends. In '\'; commit --' the standard
// one closes the quote after the backslash and finds a commit, while the other sees a single
// quoted text. A caller that must not miss a statement has to try each reading.
std::vector<SqlReading> sql_readings(db::Engine engine) {
    if (engine == db::Engine::PostgreSql) {
        SqlReading standard;
        standard.nested_comments = true;
        standard.escape_strings = true;
        standard.dollar_quotes = true;
        SqlReading backslashes = standard;
        backslashes.backslash_escapes = true;
        return {standard, backslashes};
    }
    SqlReading embedded;
    embedded.bracket_names = true;
    return {embedded};
}

std::vector<std::vector<std::string>> sql_statement_words(std::string_view text, const SqlReading& reading) {
    return Reader(text, reading).statements();
}

}  // namespace morvantis::admin
