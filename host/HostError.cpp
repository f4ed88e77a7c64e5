// Run-time error numbers and their standard descriptions.
#include "host/HostError.h"

namespace corvane::host {

// Maps run-time error numbers to fixed texts and builds the exception that carries them. HostError
// falls back on the table when it is given no description, so HostError(340) reads "Control array
// element does not exist". The table also covers numbers without a constant in err, such as 7, 11
// and 449.
std::string standardDescription(int number) {
    switch (number) {
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 7:
            return "Out of memory";
        case 9:
            return "Subscript out of range";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 53:
            return "File not found";
        case 75:
            return "Path/File access error";
        case 91:
            return "Object variable or With block variable not set";
        case 321:
            return "Invalid file format";
        case 326:
            return "Resource with identifier not found";
        case 340:
            return "Control array element does not exist";
        case 360:
            return "Object already loaded";
        case 362:
            return "Can't unload controls created at design time";
        case 380:
            return "Invalid property value";
        case 438:
            return "Object doesn't support this property or method";
        case 449:
            return "Argument not optional";
        case 481:
            return "Invalid picture";
        default:
            return "Application-defined or object-defined error";
    }
}

// The base class is initialised first and only copies description; the move comes later, in
// description_. Moving in the base initialiser would leave description_ to be built from a
// moved-from string.
HostError::HostError(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? standardDescription(number) : description),
      number_(number),
      description_(description.empty() ? standardDescription(number) : std::move(description)),
      source_(std::move(source)) {}

}  // namespace corvane::host
