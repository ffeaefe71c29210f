// The error of a template or scene that does not load: which file, which object (its path from
// the file's top), which field, and what is wrong with it. Parts that do not apply are empty and
// left out of the message: "ui/Panel.prefab: Panel/Title: Text.fontSize: expected an integer, got "big"".
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qel::engine {

class ContentLoadError : public std::runtime_error {
public:
    ContentLoadError(std::string file, std::string objectPath, std::string field, std::string problem)
        : std::runtime_error(Join({file, objectPath, field, problem})), file_(std::move(file)),
          objectPath_(std::move(objectPath)), field_(std::move(field)), problem_(std::move(problem))
    {
    }

    const std::string& File() const { return file_; }
    const std::string& ObjectPath() const { return objectPath_; }
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    static std::string Join(std::initializer_list<std::string_view> parts)
    {
        std::string text;
        for (std::string_view part : parts) {
            if (part.empty())
                continue;
            if (!text.empty())
                text += ": ";
            text += part;
        }
        return text;
    }

    std::string file_;
    std::string objectPath_;
    std::string field_;
    std::string problem_;
};

} // namespace qel::engine
