// The failure a widget's member reports: the run-time error number, its text and its source.
#pragma once

#include <QString>

#include <stdexcept>

#include "corvane/Export.h"

namespace corvane::qt {

// The usual numbers: 6 overflow, 9 subscript out of range, 13 type mismatch, 91 object not set,
// 380 invalid property value, 438 no such member, 449 argument not optional. The main ribbon
// deals with most failures of its own steps itself; the classic ribbon reports them to its caller.
class CORVANE_EXPORT Error : public std::runtime_error {
public:
    Error(int number, const QString& description, const QString& source = {});

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }

private:
    int number_;
    QString description_;
    QString source_;
};

}  // namespace corvane::qt
