// A registry of a test's own keeps what it registers to itself, the callable-by-name classes too;
// the fields a registered type sets from JSON read back as the same JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>
#include <stdexcept>

#include "engine/FieldRecord.h"
#include "engine/GameObject.h"
#include "engine/MethodReceivers.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"

using namespace qel::engine;

namespace {

// Ring is in the described method list, so it can be called by name. The counter rings is not
// described, so the test reads it directly to see that a call reached this very instance.
class Bell : public Component {
    QEL_CLASS(Bell, (Component), (Ring), (), ())

public:
    void Ring() { ++rings; }
    int rings = 0;
};

// A plain struct rather than a component. Its described names, drug and ml, are the keys of each
// JSON object in the doses list.
struct Dose {
    QEL_CLASS(Dose, (), (drug, ml), (), ())
    static constexpr bool IsFieldRecord = true;

    std::string drug;
    float ml = 0;
};

// Holds one field for each kind of value under test: records, 64-bit integers, a quaternion, an
// object reference, enums and a float. The order of the described list matters, because FieldNames
// is expected to return the names in that order.
class Chart : public Component {
    QEL_CLASS(Chart, (Component), (doses, rates, rotation, nurse, ward, level), (), ())

public:
    enum class Level { Low, High };
    BOOST_DESCRIBE_NESTED_ENUM(Level, Low, High)

    std::vector<Dose> doses;
    std::vector<std::int64_t> rates;
    Quaternion rotation{1, 0, 0, 0};
    Ref<GameObject> nurse;
    std::vector<Level> ward;
    float level = 0;
};

// Sets every field of a Chart from JSON through the registry.
struct ChartLoad final : FieldContext {
    GameObject& FindObject(std::string_view path) override
    {
        // Checks contains first because operator[] on a map would insert a null entry for an
        // unknown path. A missing path and a stored null both end in the throw below.
        if (GameObject* found = objects.contains(std::string(path)) ? objects[std::string(path)] : nullptr)
            return *found;
        throw FieldValueError("no object at " + std::string(path));
    }
    Component& FindComponent(GameObject&, std::string_view) override { throw FieldValueError("no components here"); }
    std::shared_ptr<Asset> LoadAsset(std::string_view, std::string_view) override { throw FieldValueError("no assets"); }
    std::map<std::string, GameObject*> objects;
};

TEST(TypeRegistry, RegisteredFieldsReadBackAsTheJsonThatSetsThem)
{
    Runtime runtime{{.clock = ClockMode::FixedStep}};
    TypeRegistry own;
    own.Register<Chart>();
    const ComponentType& type = *own.Find("Chart");
    GameObject& ward = GameObject::Create("Ward");
    ChartLoad load;
    load.objects["Ward"] = &ward;
    Chart& chart = ward.AddComponent<Chart>();
    // The numbers are picked to expose lost precision. -9007199254740993 is -(2^53 + 1), which a
    // double cannot hold, so rates must stay integers throughout. 0.3 and 1e-7 are not exact as
    // floats, so a plain widening to double would read back as something like 0.30000001 and fail
    // the comparison.
    const Json fields = Json::parse(R"({
        "doses": [{"drug": "saline", "ml": 0.3}, {"drug": "", "ml": 250}],
        "rates": [40, -9007199254740993],
        "rotation": [0, 0.7071068, 0, 0.7071068],
        "nurse": {"ref": "Ward"},
        "ward": ["High", "Low"],
        "level": 1e-7})");
    for (const auto& [name, value] : fields.items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(type.SetField(chart, name, value, load));
        EXPECT_EQ(type.GetField(chart, name), value);
    }
    EXPECT_EQ(type.FieldNames(), (std::vector<std::string_view>{"doses", "rates", "rotation", "nurse", "ward", "level"}));
    EXPECT_EQ(type.GetField(chart, "missing"), std::nullopt);
    // Another form of the same value reads in the one form given back; a destroyed reference as none.
    EXPECT_EQ(type.NormalFieldValue("ward", Json::parse("[1, 0]"), load), fields["ward"]);
    // Low is 0 and High is 1, so [1, 0] above normalises to ["High", "Low"], while 2 names no
    // enumerator and must throw.
    EXPECT_THROW((void)type.NormalFieldValue("ward", Json::parse("[2]"), load), FieldValueError);
    // JSON has no number for NaN, so the field reads back as the text "nan".
    chart.level = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(type.GetField(chart, "level"), Json("nan"));
    chart.nurse = GameObject::Create("Nurse");
    Object::DestroyImmediate(chart.nurse.Get());
    EXPECT_EQ(type.GetField(chart, "nurse"), Json(nullptr));
}

TEST(TypeRegistry, ARegistryOfItsOwnFillsItsOwnMethodReceiversNotThePlayers)
{
    Runtime runtime{{.clock = ClockMode::FixedStep}};
    TypeRegistry own;
    own.Register<Bell>();
    Bell& bell = GameObject::Create("Bell").AddComponent<Bell>();
    EXPECT_EQ(own.Receivers().Call(bell, "Ring", MethodArguments{}), MethodLookup::Callable);
    EXPECT_EQ(bell.rings, 1);
    // The same object and method, looked up in the shared receivers. This holds only while nothing
    // in the test program registers Bell there.
    EXPECT_EQ(MethodReceivers::Default().Find(bell, "Ring", MethodArguments{}), MethodLookup::UnregisteredClass);
    EXPECT_NE(TypeRegistry::Default().Find("Transform"), nullptr);
}

} // namespace
