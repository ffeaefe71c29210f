// Checks a statement against the xAPI 1.0.3 rules for required and forbidden properties, as the
// standard's data section states them: only known properties at every level; actor, verb and
// object required; an Agent identified by exactly one of mbox, mbox_sha1sum, openid or account,
// an account with homePage and name; verb and activity ids absolute IRIs, displays and names
// language maps; ids and registrations UUIDs; timestamps and durations ISO 8601; a score's scaled
// within -1..1 and raw within min..max; context revision and platform only for an Activity.
// Gives the faults found, each naming its property; none means valid.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel::testing {

// Faults starts the walk at the statement, and one method for each part checks that part and hands
// its nested values on. The methods add what they find to faults_ and carry on, so one run reports
// several faults. A part is abandoned early only when it is not an object, as its properties
// cannot be read then.
class XapiValidator {
public:
    using Json = nlohmann::ordered_json;

    // Each call builds a validator of its own, so faults of one statement never mix with those of
    // another. The patterns are members and are compiled anew each time.
    static std::vector<std::string> Faults(const Json& statement)
    {
        XapiValidator v;
        v.Statement(statement);
        return v.faults_;
    }

private:
    void Fault(const std::string& where, const std::string& what) { faults_.push_back(where + ": " + what); }

    // Returns false only for a value that is no object, and callers must then stop. An unknown key
    // is reported but still gives true, so the known properties beside it are checked as well.
    bool Known(const Json& object, const std::string& where, const std::set<std::string>& keys)
    {
        if (!object.is_object()) {
            Fault(where, "is not an object");
            return false;
        }
        for (const auto& [key, value] : object.items())
            if (!keys.contains(key))
                Fault(where + "." + key, "is not a property of the standard");
        return true;
    }
    // Reports only the absence. Callers test contains again before they read the value, because
    // operator[] on a const object must not be given a missing key.
    void Required(const Json& object, const std::string& where, const char* key)
    {
        if (!object.contains(key))
            Fault(where + "." + key, "is required");
    }
    // The whole text has to match, not just a part of it. The type is tested first because
    // get<std::string> throws on other types. The last argument completes the sentence "is not
    // ...".
    void Text(const Json& value, const std::string& where, const std::regex& form, const char* what)
    {
        if (!value.is_string() || !std::regex_match(value.get<std::string>(), form))
            Fault(where, std::string("is not ") + what);
    }
    void Iri(const Json& value, const std::string& where) { Text(value, where, iri_, "an absolute IRI"); }
    void Uuid(const Json& value, const std::string& where) { Text(value, where, uuid_, "a UUID"); }
    // An empty map is a fault too. Otherwise every key must look like a language tag, such as
    // zh-CN, and every value must be a text.
    void LanguageMap(const Json& value, const std::string& where)
    {
        if (!value.is_object() || value.empty()) {
            Fault(where, "is not a language map");
            return;
        }
        for (const auto& [tag, text] : value.items())
            if (!std::regex_match(tag, language_) || !text.is_string())
                Fault(where + "." + tag, "is not a language tag with a text");
    }

    // The order of the checks here is the order of the faults in the result, which the tests
    // compare. The properties stored, authority and attachments are accepted by name and not
    // looked into.
    void Statement(const Json& s)
    {
        if (!Known(s, "statement", {"id", "actor", "verb", "object", "result", "context", "timestamp", "stored",
                                    "authority", "version", "attachments"}))
            return;
        for (const char* key : {"actor", "verb", "object"})
            Required(s, "statement", key);
        if (s.contains("id"))
            Uuid(s["id"], "statement.id");
        if (s.contains("actor"))
            Agent(s["actor"], "statement.actor");
        if (s.contains("verb"))
            Verb(s["verb"]);
        if (s.contains("object"))
            Object(s["object"]);
        if (s.contains("result"))
            Result(s["result"]);
        // An object without an objectType is an Activity, the same default that Object uses, so
        // revision and platform are allowed beside it.
        if (s.contains("context"))
            Context(s["context"], s.value("object", Json::object()).value("objectType", "Activity") == "Activity");
        if (s.contains("timestamp"))
            Text(s["timestamp"], "statement.timestamp", timestamp_, "an ISO 8601 timestamp");
        // The version may be left out; when present it must be one of these two texts.
        if (s.contains("version") && s["version"] != "1.0.3" && s["version"] != "1.0.0")
            Fault("statement.version", "is not a 1.0 version");
    }

    // The objectType may be missing, but any value other than Agent is a fault.
    void Agent(const Json& a, const std::string& where)
    {
        if (!Known(a, where, {"objectType", "name", "mbox", "mbox_sha1sum", "openid", "account"}))
            return;
        if (a.contains("objectType") && a["objectType"] != "Agent")
            Fault(where + ".objectType", "is not Agent");
        // Counts the kinds of identifier present. An account together with an mbox gives 2 and
        // none at all gives 0; both are reported by the one comparison below.
        int identifiers = 0;
        for (const char* key : {"mbox", "mbox_sha1sum", "openid", "account"})
            identifiers += a.contains(key) ? 1 : 0;
        if (identifiers != 1)
            Fault(where, "does not have exactly one inverse functional identifier");
        // The account is examined even when the count was wrong, so its own faults show up in the
        // same run.
        if (a.contains("account")) {
            const Json& account = a["account"];
            if (Known(account, where + ".account", {"homePage", "name"})) {
                Required(account, where + ".account", "homePage");
                Required(account, where + ".account", "name");
                if (account.contains("homePage"))
                    Iri(account["homePage"], where + ".account.homePage");
                // The type test comes before get, which would throw on a name that is a number,
                // for example.
                if (account.contains("name") && (!account["name"].is_string() || account["name"].get<std::string>().empty()))
                    Fault(where + ".account.name", "is not a text");
            }
        }
    }

    // Only the id is required; a display is checked when it is there.
    void Verb(const Json& v)
    {
        if (!Known(v, "statement.verb", {"id", "display"}))
            return;
        Required(v, "statement.verb", "id");
        if (v.contains("id"))
            Iri(v["id"], "statement.verb.id");
        if (v.contains("display"))
            LanguageMap(v["display"], "statement.verb.display");
    }

    // Serves both the statement's object and the activities in its context, with where giving the
    // path for the messages. The id is required while the definition is optional, so a bare
    // reference to a parent passes.
    void Activity(const Json& o, const std::string& where)
    {
        if (!Known(o, where, {"objectType", "id", "definition"}))
            return;
        Required(o, where, "id");
        if (o.contains("id"))
            Iri(o["id"], where + ".id");
        if (!o.contains("definition"))
            return;
        const Json& d = o["definition"];
        if (!Known(d, where + ".definition", {"name", "description", "type", "moreInfo", "extensions", "interactionType",
                                              "correctResponsesPattern", "choices", "scale", "source", "target", "steps"}))
            return;
        if (d.contains("name"))
            LanguageMap(d["name"], where + ".definition.name");
        if (d.contains("type"))
            Iri(d["type"], where + ".definition.type");
    }

    void Object(const Json& o)
    {
        // A value that is no object is treated as an Activity, so that Activity reports it as not
        // being an object. Other kinds of object get a fault of their own and do not pass
        // unexamined.
        const std::string type = o.is_object() ? o.value("objectType", "Activity") : "Activity";
        if (type == "Activity")
            Activity(o, "statement.object");
        else
            Fault("statement.object.objectType", "is not checked here: " + type);
    }

    void Result(const Json& r)
    {
        if (!Known(r, "statement.result", {"score", "success", "completion", "response", "duration", "extensions"}))
            return;
        if (r.contains("duration"))
            Text(r["duration"], "statement.result.duration", duration_, "an ISO 8601 duration");
        for (const char* flag : {"success", "completion"})
            if (r.contains(flag) && !r[flag].is_boolean())
                Fault(std::string("statement.result.") + flag, "is not a boolean");
        if (!r.contains("score"))
            return;
        const Json& s = r["score"];
        if (!Known(s, "statement.result.score", {"scaled", "raw", "min", "max"}))
            return;
        // A value that is no number is reported here, and the range checks below still run.
        for (const auto& [key, value] : s.items())
            if (!value.is_number())
                Fault("statement.result.score." + key, "is not a number");
        // The library orders values of different types by their type, so without is_number a text
        // would rank above 1 and be reported a second time as out of range.
        if (s.contains("scaled") && s["scaled"].is_number() && (s["scaled"] < -1 || s["scaled"] > 1))
            Fault("statement.result.score.scaled", "is outside -1..1");
        // Written as a negation so that equal bounds are a fault as well: min 0 with max 0 is
        // reported. The raw score, in contrast, may equal either bound, so raw 9 with max 9
        // passes.
        if (s.contains("min") && s.contains("max") && !(s["min"] < s["max"]))
            Fault("statement.result.score.min", "is not less than max");
        if (s.contains("raw") && s.contains("min") && s["raw"] < s["min"])
            Fault("statement.result.score.raw", "is less than min");
        if (s.contains("raw") && s.contains("max") && s["raw"] > s["max"])
            Fault("statement.result.score.raw", "is more than max");
    }

    // The flag comes from Statement, because a context cannot tell by itself what kind of object
    // it accompanies.
    void Context(const Json& c, bool activityObject)
    {
        if (!Known(c, "statement.context", {"registration", "instructor", "team", "contextActivities", "revision",
                                            "platform", "language", "statement", "extensions"}))
            return;
        if (c.contains("registration"))
            Uuid(c["registration"], "statement.context.registration");
        if (!activityObject && (c.contains("revision") || c.contains("platform")))
            Fault("statement.context", "has revision or platform for an object that is no Activity");
        if (c.contains("contextActivities")) {
            // Each kind may hold a list or a single activity; a single one is wrapped in a list of
            // one so that the loop handles both.
            const Json& activities = c["contextActivities"];
            if (Known(activities, "statement.context.contextActivities", {"parent", "grouping", "category", "other"}))
                for (const auto& [kind, list] : activities.items())
                    for (const Json& activity : list.is_array() ? list : Json::array({list}))
                        Activity(activity, "statement.context.contextActivities." + kind);
        }
        // Extension keys must be absolute IRIs, while their values may be anything. The key is
        // wrapped in a Json because Iri takes one.
        if (c.contains("extensions")) {
            if (!c["extensions"].is_object())
                Fault("statement.context.extensions", "is not an object");
            else
                for (const auto& [key, value] : c["extensions"].items())
                    Iri(Json(key), "statement.context.extensions key " + key);
        }
    }

    std::vector<std::string> faults_;
    // A scheme that begins with a letter, a colon, and at least one character, none of them blank.
    // Both https addresses and urn:uuid: names fit.
    const std::regex iri_{R"([A-Za-z][A-Za-z0-9+.\-]*:[^\s]+)"};
    // The third group must begin with a version digit from 1 to 5 and the fourth with 8, 9, a or
    // b, the variant of RFC 4122.
    const std::regex uuid_{R"([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-5][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12})"};
    const std::regex language_{R"([A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*)"};
    // The fraction of a second is optional, but the offset is not: the text ends in Z or in a form
    // like +08:00. Only the shape is compared, not the ranges of the numbers.
    const std::regex timestamp_{R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))"};
    // The two lookaheads reject a bare P and a T with nothing behind it, since all the parts are
    // optional. PT10S and PT1.5S match, and only the seconds may have a fraction.
    const std::regex duration_{R"(P(?!$)(\d+Y)?(\d+M)?(\d+W)?(\d+D)?(T(?!$)(\d+H)?(\d+M)?(\d+(\.\d+)?S)?)?)"};
};

} // namespace qel::testing
