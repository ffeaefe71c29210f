// The value kind of a binding that shows several fields of its root's table: each UpdateView reads
// every Paths[i] into Values[i], untyped. It has no paths for the targeted passes, so only full
// passes reach it. A component, main thread only; useful through the bindings derived from it.
#pragma once

#include <string>
#include <vector>

#include "binding/BindValue.h"
#include "binding/FieldKey.h"
#include "binding/QelBinding.h"

namespace qel {

class QelBindMultiple : public QelBinding {
    QEL_CLASS(QelBindMultiple, (QelBinding), (Paths, Values, Awake, UpdateView), (), ())
    // Made only as the base of a binding: no constructor slot, a script would get a half-built one.
    QEL_HOTFIX_CLASS(QelBindMultiple)

    QelBindMultiple() = default;

    // The keys read, in order.
    std::vector<std::string> Paths;
    // Values[i]: the value of Paths[i] at the last read.
    std::vector<BindValue> Values;

    void Awake() override;
    void UpdateView() override;

    void DisposeHandling() override;

private:
    // _keys[i] keeps Paths[i] as a Lua string.
    std::vector<FieldKey> _keys;
};

} // namespace qel
