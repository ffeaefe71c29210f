#include "engine/TemplateLoader.h"

#include <algorithm>

#include "engine/Transform.h"

namespace qel::engine {

namespace {

constexpr std::string_view objectKeys[] = {"name", "active", "components", "children"};

// nlohmann's message without its code and line prefix: what went wrong, and what was read.
std::string_view SyntaxProblem(std::string_view what)
{
    const auto column = what.find("column ");
    const auto colon = column == std::string_view::npos ? column : what.find(": ", column);
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

Json Parse(std::string_view text, std::string_view file)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw ContentLoadError(std::string(file), "", "",
                               fmt::format("invalid JSON at byte {}: {}", e.byte, SyntaxProblem(e.what())));
    }
}

// One load in progress: the trees built so far, and the fields still to set.
class Load final : public FieldContext {
public:
    Load(const TypeRegistry& registry, AssetResolver* resolver, std::string_view file)
        : registry_(registry), resolver_(resolver), file_(file)
    {
    }

    // Pass one: the object, its components and its children. where names it in messages until
    // its name is known ("objects[1]", "Root/children[0]").
    std::unique_ptr<GameObject> BuildObject(const Json& json, const std::string& parentPath, const std::string& where)
    {
        if (!json.is_object())
            Fail(where, "", "expected an object, got " + detail::Shown(json));
        if (!json.contains("name"))
            Fail(where, "name", "missing");
        const auto name = Read<std::string>(json["name"], where, "name");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        auto object = std::make_unique<GameObject>(name);
        // Other keys are the object's own described fields ("tag"), set in pass two.
        for (auto& item : json.items())
            if (std::ranges::find(objectKeys, item.key()) == std::end(objectKeys))
                pending_.push_back({nullptr, nullptr, object.get(), item.key(), &item.value()});
        if (json.contains("active"))
            object->SetActive(Read<bool>(json["active"], path, "active"));
        if (json.contains("components")) {
            const Json& components = ArrayAt(json, "components", path);
            bool hasTransform = false;
            for (std::size_t i = 0; i < components.size(); ++i)
                AddComponent(*object, components[i], path, fmt::format("components[{}]", i), hasTransform);
        }
        if (json.contains("children")) {
            const Json& children = ArrayAt(json, "children", path);
            for (std::size_t i = 0; i < children.size(); ++i)
                object->AddChild(BuildObject(children[i], path, fmt::format("{}/children[{}]", path, i)));
        }
        return object;
    }

    // Roots are what reference paths start from.
    void AddRoot(GameObject& root) { roots_.push_back(&root); }

    // Pass two, once every object exists.
    void SetFields()
    {
        for (auto& pending : pending_) {
            const std::string field =
                pending.type ? fmt::format("{}.{}", pending.type->Name(), pending.name) : pending.name;
            const std::string path = pending.object->GetPath();
            try {
                if (!Set(pending))
                    Fail(path, field, pending.type ? "no such field" : "unknown key");
            } catch (const FieldValueError& e) {
                Fail(path, field, e.what());
            }
        }
    }

    [[noreturn]] void Fail(std::string objectPath, std::string field, std::string problem) const
    {
        throw ContentLoadError(file_, std::move(objectPath), std::move(field), std::move(problem));
    }

    GameObject& FindObject(std::string_view path) override
    {
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots_) {
            if (root->get_name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return *root;
            if (Transform* found = root->get_transform().Find(path.substr(slash + 1)))
                return found->get_gameObject();
            break;
        }
        throw FieldValueError(fmt::format("no object at \"{}\"", path));
    }

    Component& FindComponent(GameObject& object, std::string_view typeName) override
    {
        const ComponentType* type = registry_.Find(typeName);
        if (!type)
            throw FieldValueError(fmt::format("unknown component type \"{}\"", typeName));
        for (auto& component : object.Components())
            if (type->IsInstance(*component))
                return *component;
        throw FieldValueError(fmt::format("\"{}\" has no {}", object.GetPath(), typeName));
    }

    std::shared_ptr<Asset> LoadAsset(std::string_view location, std::string_view typeName) override
    {
        if (!resolver_)
            throw FieldValueError(
                fmt::format("asset \"{}\" cannot be loaded: this load has no asset resolver", location));
        std::shared_ptr<Asset> asset;
        try {
            asset = resolver_->Load(location, typeName);
        } catch (const std::exception& e) {
            throw FieldValueError(fmt::format("asset \"{}\" does not load: {}", location, e.what()));
        }
        if (!asset)
            throw FieldValueError(fmt::format("no asset at \"{}\"", location));
        return asset;
    }

private:
    // A field of a component, or (type and component none) of the object itself.
    struct PendingField {
        const ComponentType* type;
        Component* component;
        GameObject* object;
        std::string name;
        const Json* value;
    };

    bool Set(const PendingField& pending)
    {
        if (pending.type)
            return pending.type->SetField(*pending.component, pending.name, *pending.value, *this);
        return SetDescribedField(*pending.object, pending.name, *pending.value, *this);
    }

    void AddComponent(GameObject& object, const Json& json, const std::string& path, const std::string& where,
                      bool& hasTransform)
    {
        if (!json.is_object())
            Fail(path, where, "expected an object, got " + detail::Shown(json));
        if (!json.contains("type"))
            Fail(path, where + ".type", "missing");
        const auto typeName = Read<std::string>(json["type"], path, where + ".type");
        const ComponentType* type = registry_.Find(typeName);
        if (!type)
            Fail(path, where, fmt::format("unknown component type \"{}\"", typeName));
        Component& component = Create(*type, object, path, hasTransform);
        for (auto& item : json.items()) {
            if (item.key() == "type")
                continue;
            if (item.key() == "enabled")
                component.set_enabled(Read<bool>(item.value(), path, fmt::format("{}.enabled", typeName)));
            else
                pending_.push_back({type, &component, &object, item.key(), &item.value()});
        }
    }

    // A transform entry sets up the object's one transform: the plain one it has, or a
    // replacement of a derived type.
    Component& Create(const ComponentType& type, GameObject& object, const std::string& path, bool& hasTransform)
    {
        if (!type.IsTransform())
            return type.AddTo(object);
        if (hasTransform)
            Fail(path, std::string(type.Name()), "an object has only one transform");
        hasTransform = true;
        Transform& current = object.get_transform();
        return type.IsExactly(current) ? current : type.AddTo(object);
    }

    const Json& ArrayAt(const Json& json, const char* key, const std::string& path) const
    {
        const Json& value = json[key];
        if (!value.is_array())
            Fail(path, key, "expected an array, got " + detail::Shown(value));
        return value;
    }

    // A structural value (name, active flag, enabled flag) read like a field.
    template <class T>
    T Read(const Json& value, const std::string& path, const std::string& field)
    {
        T read{};
        try {
            ReadField(value, read, *this);
        } catch (const FieldValueError& e) {
            Fail(path, field, e.what());
        }
        return read;
    }

    const TypeRegistry& registry_;
    AssetResolver* resolver_;
    std::string file_;
    std::vector<GameObject*> roots_;
    std::vector<PendingField> pending_;
};

} // namespace

TemplateLoader::TemplateLoader(const TypeRegistry& registry, AssetResolver* resolver)
    : registry_(registry), resolver_(resolver)
{
}

std::unique_ptr<GameObject> TemplateLoader::LoadTemplate(std::string_view text, std::string_view file) const
{
    const Json json = Parse(text, file);
    Load load(registry_, resolver_, file);
    auto root = load.BuildObject(json, "", "(root)");
    load.AddRoot(*root);
    load.SetFields();
    return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateLoader::LoadScene(std::string_view text, std::string_view file) const
{
    const Json json = Parse(text, file);
    Load load(registry_, resolver_, file);
    if (!json.is_object())
        load.Fail("", "", "expected an object, got " + detail::Shown(json));
    for (auto& item : json.items())
        if (item.key() != "objects")
            load.Fail("", item.key(), "unknown key");
    if (!json.contains("objects") || !json["objects"].is_array())
        load.Fail("", "objects",
                  json.contains("objects") ? "expected an array, got " + detail::Shown(json["objects"]) : "missing");
    const Json& objects = json["objects"];
    std::vector<std::unique_ptr<GameObject>> roots;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        roots.push_back(load.BuildObject(objects[i], "", fmt::format("objects[{}]", i)));
        load.AddRoot(*roots.back());
    }
    load.SetFields();
    return roots;
}

} // namespace qel::engine
