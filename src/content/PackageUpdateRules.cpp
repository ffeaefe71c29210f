/*
 * Builds each rule set from the header's defaults, overriding only what differs.
 */
#include "content/PackageUpdateRules.h"

namespace qel {

PackageUpdateRules PackageUpdateRules::MainPackage()
{
    PackageUpdateRules rules;
    rules.versionFoundLine = "Found static version : ";
    rules.manifestFailureLevel = engine::LogLevel::Warning;
    return rules;
}

PackageUpdateRules PackageUpdateRules::SubPackage()
{
    PackageUpdateRules rules;
    rules.manifestTimeoutSeconds = 20;
    // Three retries after the first try: up to 4 attempts for a step.
    rules.stepRetries = 3;
    rules.versionFoundLine = "Updated package Version : ";
    return rules;
}

} // namespace qel
