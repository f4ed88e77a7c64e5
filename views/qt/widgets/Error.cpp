// The widgets' failure.
#include "corvane/qt/Error.h"

namespace corvane::qt {

// Carries a failure's number, description and source, with the description also given by what().
Error::Error(int number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source) {}

}  // namespace corvane::qt
