/*
 * Parses JSON text within limits on size and nesting. The parser reports each token to Builder,
 * which keeps one frame per open object or array. Add() puts a value into the innermost frame, and
 * Close() passes a finished container to the one around it. A callback returning false stops the
 * parser, and Parse() then throws the recorded reason.
 */
#include "launch/BoundedJson.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "launch/BoundedJsonError.h"

namespace qel {
namespace {

using Json = nlohmann::ordered_json;

// Builds the value bottom-up: a finished object or array moves into its parent, so no reference
// into a growing container is kept. Each object keeps an index of its member names, so a member is
// placed in constant time (the ordered object's own insertion searches all members before it).
class Builder {
public:
    explicit Builder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Add(Json()); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return Add(Json(value)); }
    bool string(std::string& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name)
    {
        // Kept in the frame until the value arrives, which may be a whole nested container.
        frames_.back().key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error)
    {
        // The parser's message quotes the token it read (a secret, ten megabytes of digits).
        const bool overflow = error.id == 406;
        failure_ = BoundedJsonError(overflow ? "a number is out of range" : "is not valid JSON", position);
        return false;
    }

    // Moves the value out, so it can be called only once.
    Json Take() { return std::move(result_); }
    // Throws why reading stopped.
    void ThrowFailure()
    {
        if (failure_)
            throw *failure_;
        throw BoundedJsonError("is not valid JSON", std::nullopt);
    }

private:
    struct Frame {
        Json value;
        std::string key;
        std::unordered_map<std::string, std::size_t> index;
    };

    bool Open(Json container)
    {
        // Checked before opening: with a limit of 2, [[1]] passes and the third bracket of [[[1]]]
        // fails.
        if (frames_.size() >= maxDepth_) {
            failure_ = BoundedJsonError(fmt::format("is nested deeper than {} levels", maxDepth_), std::nullopt);
            return false;
        }
        frames_.push_back(Frame{std::move(container), {}, {}});
        return true;
    }

    bool Close()
    {
        // Moved out before the pop destroys the frame; Add() then finds the parent on top, or no
        // frame for the outermost value.
        Json finished = std::move(frames_.back().value);
        frames_.pop_back();
        return Add(std::move(finished));
    }

    bool Add(Json value)
    {
        if (frames_.empty()) {
            result_ = std::move(value);
            return true;
        }
        Frame& frame = frames_.back();
        if (frame.value.is_array()) {
            frame.value.get_ref<Json::array_t&>().push_back(std::move(value));
            return true;
        }
        // Reaches the vector beneath the ordered object, whose emplace_back makes no search for an
        // equal name.
        auto& members = static_cast<Json::object_t::Container&>(frame.value.get_ref<Json::object_t&>());
        // The index copies the name, so it can still be moved into the member. In
        // {"a":1,"b":2,"a":3} the second "a" finds position 0 and overwrites it, giving a=3, b=2
        // in that order.
        const auto [at, added] = frame.index.try_emplace(frame.key, members.size());
        if (added)
            members.emplace_back(std::move(frame.key), std::move(value));
        else
            members[at->second].second = std::move(value);
        return true;
    }

    std::size_t maxDepth_;
    std::vector<Frame> frames_;
    Json result_;
    std::optional<BoundedJsonError> failure_;
};

} // namespace

Json BoundedJson::Parse(std::string_view text, JsonLimits limits)
{
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > limits.maxBytes)
        throw BoundedJsonError(fmt::format("is {} bytes long, more than the {} allowed", text.size(), limits.maxBytes),
                               std::nullopt);
    Builder builder(limits.maxDepth);
    if (!Json::sax_parse(text, &builder))
        builder.ThrowFailure();
    return builder.Take();
}

} // namespace qel
