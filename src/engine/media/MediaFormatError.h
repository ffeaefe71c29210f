// The error of a media document (timeline, animation clip, animator controller, video clip, WAV
// file) that does not load: which asset, where in the document, and what is wrong there, as in
// "Intro.playable: tracks[0].clips[1].start: expected a number, got "soon"".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qel::engine {

class MediaFormatError : public std::runtime_error {
public:
    MediaFormatError(std::string_view asset, std::string_view where, std::string_view problem)
        : std::runtime_error(Compose(asset, where, problem))
    {
    }

private:
    static std::string Compose(std::string_view asset, std::string_view where, std::string_view problem)
    {
        std::string text(asset);
        if (!where.empty())
            text.append(": ").append(where);
        return text.append(": ").append(problem);
    }
};

} // namespace qel::engine
