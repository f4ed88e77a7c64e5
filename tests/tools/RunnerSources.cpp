// The script runner is an executable, not a library, so its classes are compiled into this test
// binary here, all in one translation unit; a clash between two of its files' internal helpers
// would show as a compile error, never as a silent mix-up. Its Qt parts stay out: this binary
// is built without the view, as the runner is with -DCORVANE_WITH_QT=OFF.
#include "tools/corvane/DemoCommand.cpp"
#include "tools/corvane/EchoingContainer.cpp"
#include "tools/corvane/EchoingMenuPresenter.cpp"
#include "tools/corvane/HostCommands.cpp"
#include "tools/corvane/HostedControl.cpp"
#include "tools/corvane/RunCommand.cpp"
#include "tools/corvane/ScriptConstants.cpp"
#include "tools/corvane/ScriptLexer.cpp"
#include "tools/corvane/ScriptParser.cpp"
#include "tools/corvane/ScriptRunner.cpp"
#include "tools/corvane/ValueFormat.cpp"
#include "tools/corvane/ViewSupport.cpp"
