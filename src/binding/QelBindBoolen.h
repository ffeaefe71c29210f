// The value kind of a binding that shows a yes/no answer about one field: Check() compares
// Values[0] as CheckType says (a number comparison of int(v) with NumberValue, bool(v) with
// BoolValue, or text(v) with StringValue), negated by IsReverse. A missing value, or one that does
// not convert, answers false and logs an error naming the object and the path. Abstract; a
// component, main thread only.
#pragma once

#include <string>

#include "binding/EmCheckType.h"
#include "binding/QelBindSingle.h"

namespace qel {

class QelBindBoolen : public QelBindSingle {
    QEL_CLASS(QelBindBoolen, (QelBindSingle), (CheckType, NumberValue, BoolValue, StringValue, IsReverse, Check), (), ())
    QEL_HOTFIX_CLASS(QelBindBoolen)

    EmCheckType CheckType = EmCheckType::Equals;
    int NumberValue = 0;
    bool BoolValue = false;
    std::string StringValue;
    bool IsReverse = false;

    bool Check();

protected:
    QelBindBoolen() = default;

private:
    // The comparison, none when the value does not convert to what it needs.
    std::optional<bool> Compare(const BindValue& v) const;
};

} // namespace qel
