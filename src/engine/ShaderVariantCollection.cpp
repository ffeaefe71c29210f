/*
 * Turns JSON text into a collection, checking the shape by hand so that each failure names the
 * source and the field at fault. Parse stops at the first bad entry, and the collection is created
 * only after all entries have passed.
 */
#include "engine/ShaderVariantCollection.h"

#include <nlohmann/json.hpp>

#include "engine/ContentLoadError.h"

namespace qel::engine {

ShaderVariantCollection::ShaderVariantCollection(std::string name, std::vector<ShaderVariant> variants)
    : Asset(std::move(name)), variants_(std::move(variants))
{
}

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::Parse(std::string name, std::string_view text, std::string_view source)
{
    const auto fail = [&](std::string field, std::string problem) {
        return ContentLoadError(std::string(source), "", std::move(field), std::move(problem));
    };
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object;
    // malformed text therefore ends in the same error as a missing "variants" array.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("variants") || !document["variants"].is_array())
        throw fail("variants", "expected an object with an array \"variants\"");
    std::vector<ShaderVariant> variants;
    for (std::size_t i = 0; i < document["variants"].size(); ++i) {
        const nlohmann::json& entry = document["variants"][i];
        // The position counts from 0: a bad third entry is reported as "variants[2]", and a bad
        // keyword in it as "variants[2].keywords".
        const std::string field = "variants[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("shader") || !entry["shader"].is_string())
            throw fail(field, "expected an object with a text \"shader\"");
        ShaderVariant variant{entry["shader"].get<std::string>(), {}};
        // A missing "keywords" counts as an empty list.
        for (const nlohmann::json& keyword : entry.value("keywords", nlohmann::json::array())) {
            if (!keyword.is_string())
                throw fail(field + ".keywords", "expected texts");
            variant.keywords.push_back(keyword.get<std::string>());
        }
        variants.push_back(std::move(variant));
    }
    return std::make_shared<ShaderVariantCollection>(std::move(name), std::move(variants));
}

} // namespace qel::engine
