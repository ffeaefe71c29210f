// The value kind of a binding that shows one field of its root's table: each UpdateView reads the
// field named Path (a plain key, compared exactly; the table's metatable is honoured) into
// Values[0], untyped, for the concrete binding to convert and show. Its Path is what the root's
// targeted passes match. Abstract; a component, main thread only.
#pragma once

#include <string>
#include <vector>

#include "binding/BindValue.h"
#include "binding/FieldKey.h"
#include "binding/QelBinding.h"

namespace qel {

class QelBindSingle : public QelBinding {
    QEL_CLASS(QelBindSingle, (QelBinding), (Path, Values, Awake, GetPaths, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindSingle)

    // The key read.
    std::string Path;
    // Values[0]: the value of the last read; none before the first.
    std::vector<BindValue> Values;

    void Awake() override;
    std::optional<std::vector<std::string>> GetPaths() override;
    void UpdateView() override;

    std::span<const std::string> PassPaths() override;
    // Values[0], none when there is no value.
    const BindValue& Value() const;

    void DisposeHandling() override;

protected:
    QelBindSingle() = default;

private:
    FieldKey _key;
};

} // namespace qel
