/*
 * Bounds and parses the JSON text, then builds object trees from it in two passes driven by a Load
 * object. The first pass creates objects and components and queues the remaining keys as pending
 * fields; the second sets those fields, with Load itself answering the references they contain.
 * Pending fields point into both the parsed JSON and the new trees, so both must stay alive until
 * SetFields returns. Value problems start as FieldValueError and are rethrown as ContentLoadError
 * once the object path and field name are known.
 */
#include "engine/TemplateLoader.h"

#include <algorithm>

#include "engine/JsonNesting.h"
#include "engine/Transform.h"

namespace qel::engine {

namespace {

// Keys that pass one handles itself. A key outside this list is queued as a field of the object.
constexpr std::string_view objectKeys[] = {"name", "active", "components", "children"};

// nlohmann's message without its code and line prefix: what went wrong, and what was read.
std::string_view SyntaxProblem(std::string_view what)
{
    const auto column = what.find("column ");
    const auto colon = column == std::string_view::npos ? column : what.find(": ", column);
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

void CheckNesting(std::string_view text, std::string_view file)
{
    // The offset found counts from 0, the byte in the message from 1.
    if (const auto at = FindNestingBeyond(text, TemplateLoader::MaxNesting))
        throw ContentLoadError(std::string(file), "", "",
                               fmt::format("nested more than {} levels deep at byte {}", TemplateLoader::MaxNesting, *at + 1));
}

Json Parse(std::string_view text, std::string_view file)
{
    // The size is checked before the nesting scan has to walk the text; a text of exactly
    // MaxFileBytes passes.
    if (text.size() > TemplateLoader::MaxFileBytes)
        throw ContentLoadError(std::string(file), "", "",
                               fmt::format("{} bytes is larger than the {} bytes a template or scene may have",
                                           text.size(), TemplateLoader::MaxFileBytes));
    CheckNesting(text, file);
    // Both handlers turn the parser's own exceptions into ContentLoadError, so callers need to
    // know only one type for bad JSON.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw ContentLoadError(std::string(file), "", "",
                               fmt::format("invalid JSON at byte {}: {}", e.byte, SyntaxProblem(e.what())));
    } catch (const Json::out_of_range&) {
        // The reader's message quotes the whole number, which may be any length.
        throw ContentLoadError(std::string(file), "", "", "invalid JSON: a number is out of range");
    }
}

// Names an object in messages while its file loads: its path once it has a name, before that
// its place in the file ("objects[1]", "Panel/children[0]"). The text is put together only when a
// message needs it.
struct Place {
    const GameObject* object = nullptr; // the object itself, once named
    const GameObject* parent = nullptr; // else the parent of an unnamed child
    std::size_t index = 0;
    // Only a view: the label's text must outlive the Place.
    std::string_view label; // else a root's place

    std::string Text() const
    {
        // The order matters: an object that exists knows its whole path, which says more than an
        // index or a label.
        if (object)
            return object->GetPath();
        if (parent)
            return fmt::format("{}/children[{}]", parent->GetPath(), index);
        return std::string(label);
    }
};

// One load in progress: the trees built so far, and the fields still to set.
class Load final : public FieldContext {
public:
    Load(const TypeRegistry& registry, AssetResolver* resolver, std::string_view file)
        : registry_(registry), resolver_(resolver), file_(file)
    {
    }

    // Pass one for a root: the object, its components and its children.
    std::unique_ptr<GameObject> BuildRoot(const Json& json, std::string_view label)
    {
        // A root has no parent to name it by, so the label stands in until its name has been read.
        // The root is not yet open to references; that takes AddRoot.
        auto root = NewObject(json, {.label = label});
        FillObject(*root, json, 1);
        return root;
    }

    // Roots are what reference paths start from.
    void AddRoot(GameObject& root) { roots_.push_back(&root); }

    // Pass two, once every object exists.
    void SetFields()
    {
        // Fields are set in the order they were queued: an object's own keys, then those of its
        // components, then those of its children.
        for (auto& pending : pending_) {
            try {
                // A false result means that nothing took the key, while a value that was refused
                // arrives as an exception.
                if (!Set(pending))
                    Fail(pending, pending.type ? "no such field" : "unknown key");
            } catch (const FieldValueError& e) {
                Fail(pending, e.what());
            }
        }
    }

    // An empty objectPath or field means that the problem belongs to the file as a whole or has no
    // single field.
    [[noreturn]] void Fail(std::string objectPath, std::string field, std::string problem) const
    {
        throw ContentLoadError(file_, std::move(objectPath), std::move(field), std::move(problem));
    }

    [[noreturn]] void Fail(const Place& place, std::string field, std::string problem) const
    {
        Fail(place.Text(), std::move(field), std::move(problem));
    }

    // For "Panel/Title/Icon" the root named "Panel" is looked up here, and "Title/Icon" is left to
    // Transform::Find. Without a slash the whole path is the root's name.
    GameObject& FindObject(std::string_view path) override
    {
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots_) {
            if (root->get_name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return *root;
            // With "Panel/" the rest is empty and Find returns the root's own transform.
            if (Transform* found = root->get_transform().Find(path.substr(slash + 1)))
                return found->get_gameObject();
            // Only the first root of that name is searched; a later one with the same name is not
            // tried.
            break;
        }
        throw FieldValueError(fmt::format("no object at \"{}\"", path));
    }

    // When several components match, the first in the object's list is taken.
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
        // Whatever standard exception the resolver throws becomes a FieldValueError, because
        // SetFields catches only that type and adds the object and field to it.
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
        // Set together with component or left null together with it; Set and Fail choose their
        // branch by type alone.
        const ComponentType* type;
        Component* component;
        GameObject* object;
        std::string name;
        // Points into the parsed document, which LoadTemplate and LoadScene keep in a local
        // declared before the Load.
        const Json* value;
    };

    bool Set(const PendingField& pending)
    {
        if (pending.type)
            return pending.type->SetField(*pending.component, pending.name, *pending.value, *this);
        return SetDescribedField(*pending.object, pending.name, *pending.value, *this);
    }

    // A component's key is reported with its type in front, as in "Type.key"; an object's own key
    // stands alone, as in "tag".
    [[noreturn]] void Fail(const PendingField& pending, std::string problem) const
    {
        Fail(pending.object->GetPath(),
             pending.type ? fmt::format("{}.{}", pending.type->Name(), pending.name) : pending.name,
             std::move(problem));
    }

    // Reads only the name, since the object has no path until it has been attached. The presence
    // check must come first: indexing a const JSON object with a missing key is undefined.
    std::unique_ptr<GameObject> NewObject(const Json& json, const Place& place)
    {
        if (!json.is_object())
            Fail(place, "", "expected an object, got " + detail::Shown(json));
        if (!json.contains("name"))
            Fail(place, "name", "missing");
        return std::make_unique<GameObject>(Read<std::string>(json["name"], place, "name"));
    }

    // The rest of pass one, once the object is in its tree, so that its path is known when a
    // message needs it. depth counts from 1 at the file's top.
    void FillObject(GameObject& object, const Json& json, std::size_t depth)
    {
        // The object has its name by now, so problems from here on are reported under its path.
        const Place place{.object = &object};
        // Other keys are the object's own described fields ("tag"), set in pass two.
        for (auto& item : json.items())
            if (std::ranges::find(objectKeys, item.key()) == std::end(objectKeys))
                pending_.push_back({nullptr, nullptr, &object, item.key(), &item.value()});
        if (json.contains("active"))
            object.SetActive(Read<bool>(json["active"], place, "active"));
        if (json.contains("components")) {
            const Json& components = ArrayAt(json, "components", place);
            // Shared by the object's component entries, so that a second transform entry is
            // noticed.
            bool hasTransform = false;
            for (std::size_t i = 0; i < components.size(); ++i)
                AddComponent(object, components[i], place, fmt::format("components[{}]", i), hasTransform);
        }
        if (json.contains("children")) {
            const Json& children = ArrayAt(json, "children", place);
            // An object at depth 1000 may still have an empty "children" array, but no child. The
            // limit also bounds the recursion of FillObject.
            if (!children.empty() && depth >= TemplateLoader::MaxObjectDepth)
                Fail("", "", fmt::format("objects are nested more than {} deep", TemplateLoader::MaxObjectDepth));
            for (std::size_t i = 0; i < children.size(); ++i) {
                // The child is attached before it is filled, so its messages carry the full path.
                // Until NewObject returns, the parent and index identify it.
                GameObject& child = object.AddChild(NewObject(children[i], {.parent = &object, .index = i}));
                FillObject(child, children[i], depth + 1);
            }
        }
    }

    // where is the entry's place, such as "components[2]", used in messages until the type is
    // known.
    void AddComponent(GameObject& object, const Json& json, const Place& place, const std::string& where,
                      bool& hasTransform)
    {
        if (!json.is_object())
            Fail(place, where, "expected an object, got " + detail::Shown(json));
        if (!json.contains("type"))
            Fail(place, where + ".type", "missing");
        const auto typeName = Read<std::string>(json["type"], place, where + ".type");
        const ComponentType* type = registry_.Find(typeName);
        if (!type)
            Fail(place, where, fmt::format("unknown component type \"{}\"", typeName));
        // The component must exist before the loop, because the queued fields keep its address.
        Component& component = Create(*type, object, place, hasTransform);
        for (auto& item : json.items()) {
            if (item.key() == "type")
                continue;
            // The enabled flag is applied at once; the other keys wait for pass two, since they
            // may refer to objects not built yet.
            if (item.key() == "enabled")
                component.set_enabled(Read<bool>(item.value(), place, fmt::format("{}.enabled", typeName)));
            else
                pending_.push_back({type, &component, &object, item.key(), &item.value()});
        }
    }

    // A transform entry sets up the object's one transform: the plain one it has, or a
    // replacement of a derived type.
    Component& Create(const ComponentType& type, GameObject& object, const Place& place, bool& hasTransform)
    {
        if (!type.IsTransform())
            return type.AddTo(object);
        if (hasTransform)
            Fail(place, std::string(type.Name()), "an object has only one transform");
        // Set by the first transform entry whether it reuses or replaces, so a second one is
        // refused even when it names the same type.
        hasTransform = true;
        Transform& current = object.get_transform();
        return type.IsExactly(current) ? current : type.AddTo(object);
    }

    // The key must be present: callers test contains first.
    const Json& ArrayAt(const Json& json, const char* key, const Place& place) const
    {
        const Json& value = json[key];
        if (!value.is_array())
            Fail(place, key, "expected an array, got " + detail::Shown(value));
        return value;
    }

    // A structural value (name, active flag, enabled flag) read like a field.
    template <class T>
    T Read(const Json& value, const Place& place, const std::string& field)
    {
        // Starts from a default value, which never reaches the caller on failure, because Fail
        // throws.
        T read{};
        try {
            ReadField(value, read, *this);
        } catch (const FieldValueError& e) {
            Fail(place, field, e.what());
        }
        return read;
    }

    // The registry and the resolver are borrowed, while the file name is copied.
    const TypeRegistry& registry_;
    AssetResolver* resolver_;
    std::string file_;
    // Kept in file order, which decides between roots of the same name.
    std::vector<GameObject*> roots_;
    std::vector<PendingField> pending_;
};

} // namespace

// Keeps only a reference and a pointer, so the registry and any resolver must outlive the loader.
TemplateLoader::TemplateLoader(const TypeRegistry& registry, AssetResolver* resolver)
    : registry_(registry), resolver_(resolver)
{
}

std::unique_ptr<GameObject> TemplateLoader::LoadTemplate(std::string_view text, std::string_view file) const
{
    const Json json = Parse(text, file);
    Load load(registry_, resolver_, file);
    auto root = load.BuildRoot(json, "(root)");
    // The root has to be registered before the fields are set, or reference paths would find
    // nothing to start from.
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
    // This comes after the object check, since items() would also walk an array. A scene has one
    // permitted key at its top.
    for (auto& item : json.items())
        if (item.key() != "objects")
            load.Fail("", item.key(), "unknown key");
    if (!json.contains("objects") || !json["objects"].is_array())
        load.Fail("", "objects",
                  json.contains("objects") ? "expected an array, got " + detail::Shown(json["objects"]) : "missing");
    const Json& objects = json["objects"];
    std::vector<std::unique_ptr<GameObject>> roots;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The label is a temporary that lives until BuildRoot returns. Growing roots moves only
        // the owning pointers, so the addresses given to AddRoot stay valid.
        roots.push_back(load.BuildRoot(objects[i], fmt::format("objects[{}]", i)));
        load.AddRoot(*roots.back());
    }
    // Runs after the loop, so a field in the first root can refer to an object in the last. An
    // empty "objects" array gives an empty result.
    load.SetFields();
    return roots;
}

} // namespace qel::engine
