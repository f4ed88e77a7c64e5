// The step guard: a step whose host call fails is skipped and the next one runs; any other
// exception is a programming fault and goes through. An installed observer hears of each skipped
// step with the routine and the place it is written in, and the step trace writes it as a line.
#include "core/StepGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "core/StepTrace.h"
#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/TextMetrics.h"

namespace corvane::core {
namespace {

TEST(StepGuard, FailingStepIsSkippedAndTheNextRuns) {
    const int before = skippedSteps().count;
    std::vector<int> ran;
    EXPECT_TRUE(step([&] { ran.push_back(1); }));
    EXPECT_FALSE(step([&] {
        throw host::HostError(host::err::ElementNotLoaded);
        ran.push_back(2);
    }));
    EXPECT_TRUE(step([&] { ran.push_back(3); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(skippedSteps().count, before + 1);
    EXPECT_EQ(skippedSteps().number, host::err::ElementNotLoaded);
}

TEST(StepGuard, NonHostErrorPropagates) {
    const int before = skippedSteps().count;
    bool after = false;
    EXPECT_THROW(
        {
            step([] { throw std::logic_error("unknown element"); });
            after = true;
        },
        std::logic_error);
    EXPECT_FALSE(after);
    EXPECT_EQ(skippedSteps().count, before);
}

// ---- The observer ---------------------------------------------------------------------------

struct Heard {
    std::string routine;
    std::string step;
    int number = 0;
    std::string description;
    std::string source;
};

class RecordingObserver : public StepObserver {
public:
    void stepSkipped(const SkippedStepReport& r) override {
        heard.push_back({std::string(r.routine), std::string(r.step), r.number,
                         std::string(r.description), std::string(r.source)});
    }
    std::vector<Heard> heard;
};

// The line a step name ("Tabs.cpp:57") points at, looked up in the controls' source folders.
std::string sourceLineOf(const std::string& stepName) {
    const size_t colon = stepName.rfind(':');
    if (colon == std::string::npos) return {};
    const std::string file = stepName.substr(0, colon);
    const int line = std::stoi(stepName.substr(colon + 1));
    for (const char* folder : {"core", "layout", "theme", "chrome", "classic"}) {
        std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + folder + "/" + file);
        if (!in) continue;
        std::string text;
        for (int i = 0; i < line && std::getline(in, text); ++i) {
        }
        return text;
    }
    return {};
}

// A late-bound font-like object that has a name and a character set but no size.
class SizelessFont : public host::Object {
public:
    host::Variant get(std::string_view name, const host::Args& args) override {
        if (host::sameName(name, "Name")) return host::Variant("Courier");
        if (host::sameName(name, "Charset")) return host::Variant(int16_t(177));
        return Object::get(name, args);
    }
};

// The main control in an in-memory form, initialised and shown as a container does it.
struct HostedControl {
    HostedControl()
        : form(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container(form),
          control(&container, host::fixedTextMetrics()) {
        control.Initialize();
        control.Show();
    }
    void addTab(std::string id, std::string caption) {
        host::Flag visible = host::True;
        control.AddTab(id, caption, visible);
    }
    void addCat(std::string id, std::string tab, std::string caption) {
        host::Flag dlg = host::False;
        control.AddCat(id, tab, caption, dlg, "");
    }
    void addButton(std::string id, std::string cat, std::string caption) {
        std::string toolTip;
        host::Variant picture("");
        host::Flag more = host::False, split = host::False;
        control.AddButton(id, cat, caption, picture, more, toolTip, split);
    }

    std::shared_ptr<host::InMemoryForm> form;
    host::InMemoryContainer container;
    DEREdededUriderav control;
};

// A library without source locations leaves the compiler naming a lambda operator() only.
#if defined(__cpp_lib_source_location)
const char* const ClearInALambda = "Clear";
#else
const char* const ClearInALambda = "operator()";
#endif

const std::string NotSet = host::standardDescription(host::err::ObjectNotSet);
const std::string NotLoaded = host::standardDescription(host::err::ElementNotLoaded);

// Real calls of the control that skip steps, each with one report it must give among the others.
struct SkippingCall {
    const char* name;
    std::function<void()> call;
    Heard expected;  // step holds the file only; the line is checked against the source
    friend void PrintTo(const SkippingCall& c, std::ostream* os) { *os << c.name; }
};

const SkippingCall SkippingCalls[] = {
    {"ResizeWithoutAHostForm",
     [] {
         DEREdededUriderav c;
         c.Resize();
     },
     {"Resize", "ChromeLayout.cpp", host::err::ObjectNotSet, NotSet, ""}},
    {"FontFromAnObjectWithoutSize",
     [] {
         DEREdededUriderav c;
         c.Font(std::make_shared<SizelessFont>());
     },
     {"Font", "DEREdededUriderav.cpp", host::err::MemberNotSupported,
      "Object doesn't support this property or method: Size", "Object"}},
    // The unload is a step inside a lambda of Clear: the report names Clear.
    {"ClearOverAGapInTheTabStrip",
     [] {
         DEREdededUriderav c;
         host::ElementArray& left = c.surface().array("Tab_left");
         for (int i = 1; i <= 3; ++i) c.surface().array("Tab_caption").load(i);
         left.load(1);
         left.load(3);
         c.Clear();
     },
     {ClearInALambda, "DEREdededUriderav.cpp", host::err::ElementNotLoaded, NotLoaded, ""}},
    // The tab strip routines both controls share take the main control's guard as a policy:
    // the report names the shared routine and its line, not the policy's.
    {"TabSelectOfAnIndexWithoutMembers",
     [] {
         DEREdededUriderav c;
         int16_t index = 5;
         c.TabSelect(index);
     },
     {"drawActiveTab", "TabStrip.h", host::err::ElementNotLoaded, NotLoaded, ""}},
    // The control passes itself as the window source, and the control has no window handle.
    {"RefreshInAFormWithoutAWindow",
     [] { HostedControl().control.Refresh(); },
     {"FreezeWindow", "ChromeLayout.cpp", host::err::MemberNotSupported,
      "Object doesn't support this property or method: hwnd", "DEREdededUriderav"}},
    // A row of items wider than 16 bits is recorded without an exception being raised.
    {"ARowOfItemsWiderThan16Bits",
     [] {
         HostedControl h;
         h.addTab("home", "Home");
         h.addCat("grp", "home", "Group");
         for (int i = 0; i < 40; ++i) {
             h.addButton("b" + std::to_string(i), "grp",
                         "A very long caption " + std::to_string(i));
         }
         h.control.Refresh();
     },
     {"PlaceItems", "PlaceItems.cpp", host::err::Overflow,
      host::standardDescription(host::err::Overflow), ""}},
};

class SkippedStepReports : public ::testing::TestWithParam<SkippingCall> {};

TEST_P(SkippedStepReports, NameTheRoutineTheStepAndTheError) {
    const SkippingCall& c = GetParam();
    RecordingObserver observer;
    const int before = skippedSteps().count;
    {
        ScopedStepObserver scope(&observer);
        c.call();
    }
    // Every step counted is reported, and each report points at a step in the source.
    EXPECT_EQ(int(observer.heard.size()), skippedSteps().count - before);
    for (const Heard& h : observer.heard) {
        const std::string line = sourceLineOf(h.step);
        EXPECT_TRUE(line.find("step(") != std::string::npos ||
                    line.find("skipStep(") != std::string::npos ||
                    line.find("skipMissing(") != std::string::npos ||
                    line.find("guard(") != std::string::npos)
            << h.routine << " " << h.step << " points at: " << line;
    }
    const Heard& want = c.expected;
    const auto found =
        std::find_if(observer.heard.begin(), observer.heard.end(), [&](const Heard& h) {
            return h.routine == want.routine && h.step.starts_with(want.step + ":") &&
                   h.number == want.number && h.description == want.description &&
                   h.source == want.source;
        });
    std::string heard;
    for (const Heard& h : observer.heard) {
        heard += "\n  " + h.routine + " " + h.step + " " + std::to_string(h.number) + " " +
                 h.description + " [" + h.source + "]";
    }
    EXPECT_TRUE(found != observer.heard.end()) << "heard:" << heard;
}

INSTANTIATE_TEST_SUITE_P(ControlCalls, SkippedStepReports, ::testing::ValuesIn(SkippingCalls),
                         [](const ::testing::TestParamInfo<SkippingCall>& info) {
                             return std::string(info.param.name);
                         });

TEST(StepObserver, HearsNothingOnceRemovedAndScopesNest) {
    // None is installed unless asked for (the runner's tests check the default); this test
    // starts from none whatever the environment of the run.
    ScopedStepObserver none(nullptr);
    auto failingCall = [] {
        DEREdededUriderav c;
        c.Resize();
    };
    RecordingObserver outer, inner;
    {
        ScopedStepObserver outerScope(&outer);
        {
            ScopedStepObserver innerScope(&inner);
            failingCall();
        }
        const size_t innerHeard = inner.heard.size();
        EXPECT_GT(innerHeard, 0u);
        EXPECT_TRUE(outer.heard.empty()) << "only the innermost observer hears";
        failingCall();
        EXPECT_EQ(inner.heard.size(), innerHeard);
        EXPECT_EQ(outer.heard.size(), innerHeard) << "the outer one is back";
    }
    EXPECT_EQ(stepObserver(), nullptr);
    const size_t outerHeard = outer.heard.size();
    const int before = skippedSteps().count;
    failingCall();
    EXPECT_GT(skippedSteps().count, before) << "the steps are still counted";
    EXPECT_EQ(outer.heard.size(), outerHeard);
    EXPECT_EQ(inner.heard.size(), outerHeard);
}

// The routine is read out of the function names compilers give, GCC's and Clang's.
TEST(StepObserver, RoutineNameIsTheUnqualifiedNameOfTheEnclosingRoutine) {
    const struct {
        const char* functionName;
        const char* routine;
    } cases[] = {
        {"int16_t corvane::core::DEREdededUriderav::Resize()", "Resize"},
        {"void corvane::core::DEREdededUriderav::LayoutCategories()", "LayoutCategories"},
        {"corvane::core::DEREdededUriderav::Clear()::<lambda(std::span<corvane::host::"
         "ElementArray* const>)>",
         "Clear"},
        {"corvane::core::DEREdededUriderav::Resize()::<lambda()>::<lambda()>", "Resize"},
        {"corvane::core::DEREdededUriderav::Resize()::<lambda(auto:11)> [with auto:11 = int]",
         "Resize"},
        {"auto corvane::core::DEREdededUriderav::Resize()::(anonymous class)::operator()() const",
         "Resize"},
        {"auto corvane::classic::VERIrazarUravuduz::ClassicLayoutTabs()::(anonymous "
         "class)::operator()()::(anonymous class)::operator()() const",
         "ClassicLayoutTabs"},
        {"void corvane::core::{anonymous}::show(Scene&, Arr, int, bool)", "show"},
        {"int corvane::core::(anonymous namespace)::helper(std::vector<int> &, int)", "helper"},
        {"std::string corvane::core::X::tmpl(T) [with T = std::vector<std::pair<int, int> >; "
         "std::string = std::__cxx11::basic_string<char>]",
         "tmpl"},
        {"std::pair<int, float> corvane::theme::lookup<3>(const char*)", "lookup"},
        {"static void corvane::core::X::wire()", "wire"},
        {"corvane::core::DEREdededUriderav::~DEREdededUriderav()", "~DEREdededUriderav"},
        {"void corvane::core::DEREdededUriderav::operator()(int)", "operator()"},
        // Compilers without source locations give the bare name.
        {"Resize", "Resize"},
        {"operator()", "operator()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routineName(c.functionName), c.routine) << c.functionName;
    }
}

// ---- The trace ------------------------------------------------------------------------------

TEST(StepTrace, LineQuotesItsTextsAsScriptLiterals) {
    const struct {
        SkippedStepReport report;
        const char* line;
    } cases[] = {
        {{"Resize", "ChromeLayout.cpp:78", 91, NotSet, ""},
         "step Resize \"ChromeLayout.cpp:78\" 91 \"Object variable or With block variable not "
         "set\" \"\""},
        {{"Font", "DEREdededUriderav.cpp:86", 438, "No \"Size\"\r\nhere\rand\nthere", "Form"},
         "step Font \"DEREdededUriderav.cpp:86\" 438 \"No \"\"Size\"\"\" & vbCrLf & \"here\" & "
         "vbCr & \"and\" & vbLf & \"there\" \"Form\""},
    };
    for (const auto& c : cases) EXPECT_EQ(stepTraceLine(c.report), c.line);
}

// Keeps what is written until the stream is flushed, then appends it to the log, as a
// redirected standard stream does.
class BufferedLog : public std::stringbuf {
public:
    explicit BufferedLog(std::string& log) : log_(log) {}
    int sync() override {
        log_ += str();
        str("");
        return 0;
    }

private:
    std::string& log_;
};

TEST(StepTrace, WriterPutsEachLineAfterWhatTheOtherStreamHeld) {
    std::string log;
    BufferedLog outBuffer(log), errBuffer(log);
    std::ostream out(&outBuffer), err(&errBuffer);
    StepTraceWriter writer(err, &out);
    {
        ScopedStepObserver scope(&writer);
        out << "= 1\n";
        skipStep(host::err::SubscriptOutOfRange);
        out << "= 2\n";
        out.flush();
    }
    const size_t lineEnd = log.find('\n', 4);
    ASSERT_NE(lineEnd, std::string::npos) << log;
    const std::string stepLine = log.substr(4, lineEnd + 1 - 4);
    EXPECT_EQ(log, "= 1\n" + stepLine + "= 2\n");
    EXPECT_TRUE(stepLine.starts_with("step TestBody \"StepGuardTest.cpp:")) << stepLine;
    EXPECT_TRUE(stepLine.ends_with("\" 9 \"Subscript out of range\" \"\"\n")) << stepLine;
}

}  // namespace
}  // namespace corvane::core
