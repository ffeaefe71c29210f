// A ".shadervariants" asset: the shader variants (shader name and keywords) that the content wants
// compiled before its scenes need them. The player has no renderer, so warming up compiles
// nothing; it records that the collection was warmed so that callers and tests can see it.
// Immutable apart from that flag; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"

namespace qel::engine {

struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
};

class ShaderVariantCollection final : public Asset {
    QEL_CLASS(ShaderVariantCollection, (Asset), (get_variantCount, get_isWarmedUp, WarmUp), (), ())

    ShaderVariantCollection(std::string name, std::vector<ShaderVariant> variants);

    // The JSON form {"variants": [{"shader": "...", "keywords": ["..."]}]}; throws
    // ContentLoadError naming source when it does not read.
    static std::shared_ptr<ShaderVariantCollection> Parse(std::string name, std::string_view text, std::string_view source);

    std::string_view GetTypeName() const override { return TypeName; }
    int get_variantCount() const { return static_cast<int>(variants_.size()); }
    bool get_isWarmedUp() const { return warmedUp_; }
    const std::vector<ShaderVariant>& Variants() const { return variants_; }
    void WarmUp() { warmedUp_ = true; }

private:
    std::vector<ShaderVariant> variants_;
    bool warmedUp_ = false;
};

} // namespace qel::engine
