// A parsed script: its statements in order, each with the line it came from, and the
// expressions they evaluate.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Variant.h"
#include "tools/corvane/HostCommands.h"

namespace corvane::cli {

struct Expr {
    enum class Kind {
        Literal,        // value
        Variable,       // name; passed by reference when it is a whole argument
        Join,           // parts joined as text with &
        Negate,         // parts[0] with its sign changed
        Group,          // (parts[0]): a variable in parentheses is passed by value
        HostForm,       // the host form object
        HostImageList,  // the host image list object
        FormProperty,   // name: a property of the host form, read late-bound
    };
    Kind kind = Kind::Literal;
    host::Variant value;
    std::string name;
    std::vector<Expr> parts;
};

// An argument list; an argument left out between commas or at the end is nullopt.
using ArgList = std::vector<std::optional<Expr>>;

struct Statement {
    enum class Kind {
        Call,        // name args: a method of the control
        Print,       // ? name args: a call or a read of the control, printed
        PrintValue,  // ? value: a variable, a host form property or any other expression
        Put,         // name = value: a property of the control (Set: by reference)
        Dim,         // Dim name [= value]
        Assign,      // name = value for a declared variable
        FormPut,     // Host.Form.name = value
        Host,        // a host statement with its arguments
    };
    Kind kind = Kind::Call;
    int line = 0;
    std::string name;
    ArgList args;
    std::optional<Expr> value;
    bool byReference = false;  // Put written with Set
    HostCommand host = HostCommand::Control;
};

struct Script {
    std::string fileName;  // as given on the command line, for error messages
    std::vector<Statement> statements;
};

}  // namespace corvane::cli
