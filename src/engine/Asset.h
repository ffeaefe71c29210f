// Things loaded by location (a template, a text file, later sprites and clips): objects with a
// name, shared by whoever holds them through std::shared_ptr. `TextAsset` is any file that has no
// more specific kind: its text, or the same bytes. Immutable once loaded; main thread only.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "engine/Object.h"

namespace qel::engine {

class Asset : public Object {
    QEL_CLASS(Asset, (Object), (), (), ())

protected:
    explicit Asset(std::string name);
};

class TextAsset final : public Asset {
    QEL_CLASS(TextAsset, (Asset), (get_text, get_bytes), (), ())

    TextAsset(std::string name, std::string content);

    std::string_view GetTypeName() const override { return TypeName; }
    const std::string& get_text() const { return content_; }
    std::span<const std::byte> get_bytes() const;

private:
    std::string content_;
};

} // namespace qel::engine
