// Random call sequences of both controls, run through the runner with the layout passes of the
// adding and editing calls put off until the scene is next read, and with every pass made when it
// is asked for. After every statement the runs must agree on everything a host can see: the
// output lines (events, notices, menus, printed values, errors), the variables the statement
// wrote (by-reference arguments written back), the host form, the yields and repaints, and the
// scene dump.
//
// A dump is a read of the scene and makes a waiting pass, which changes what a run goes on to do.
// So the runs with passes put off are three: one that reads the scene only where the script does
// (dumped where no pass waits), one that reads it after every statement, and, for the statements
// after which a pass waits, the script run again up to there on a fresh control whose scene is
// then read for the first time. That is done for the last statement of each stretch over which a
// pass waited, the longest wait; with CORVANE_DIFF_EVERY_WAIT=1 for every such statement.
//
// CORVANE_DIFF_SCRIPTS=N runs scripts 0 to N-1 (script i made from seed i); CORVANE_DIFF_SEED=S
// runs script S alone. A failing script is kept in a folder whose path the failure prints, to be
// run again with `corvane run PATH --metrics fixed`, once as it is and once with
// CORVANE_DEFER_UPDATES=0.
//
// Sections: the two settings; one run; the comparison of one script; the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/SceneDump.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"
#include "tests/tools/ScriptGenerator.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "tools/corvane/ValueFormat.h"

namespace corvane::test {
namespace {

// ---- The two settings ----

// Whether surfaces made while it lives put their owner's update off.
class DeferringScope {
public:
    explicit DeferringScope(bool on) : previous_(host::Surface::deferringByDefault()) {
        host::Surface::setDeferringByDefault(on);
    }
    ~DeferringScope() { host::Surface::setDeferringByDefault(previous_); }
    DeferringScope(const DeferringScope&) = delete;
    DeferringScope& operator=(const DeferringScope&) = delete;

private:
    bool previous_;
};

// ---- One run ----

// What a host can see after a statement, besides the scene.
struct Seen {
    std::string output;     // the lines the statement wrote
    std::string hostState;  // the variables it wrote, the host form, yields, repaints
    bool operator==(const Seen&) const = default;
};

// Hears that the scene changed, without following every change: it lets the control put its
// passes off, and is told of a pass's changes when the pass is made.
class ChangeTracker : public host::SurfaceObserver {
public:
    bool followsEveryChange() const override { return false; }
    void elementChanged(const host::Element&) override { changed = true; }
    void elementLoaded(const host::Element&) override { changed = true; }
    void elementUnloaded(const host::Element&) override { changed = true; }
    void orderChanged() override { changed = true; }
    void surfaceChanged() override { changed = true; }
    bool changed = true;
};

// The variables a statement can write: the one it declares or assigns, and those it passes
// whole, which a by-reference parameter writes back into.
std::vector<std::string> variablesWritten(const cli::Statement& s) {
    if (s.kind == cli::Statement::Kind::Dim || s.kind == cli::Statement::Kind::Assign) {
        return {s.name};
    }
    std::vector<std::string> names;
    for (const std::optional<cli::Expr>& a : s.args) {
        if (a && a->kind == cli::Expr::Kind::Variable) names.push_back(a->name);
    }
    return names;
}

// A script run statement by statement in a runner of its own, its control made with passes put
// off or not.
class Run {
public:
    Run(const cli::Script& script, bool deferring)
        : script_(script),
          deferring_(deferring),
          runner_(std::make_unique<cli::ScriptRunner>(out_, host::fixedTextMetrics())) {}
    ~Run() {
        if (tracking_) runner_->control().surface().removeObserver(&tracker_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    size_t size() const { return script_.statements.size(); }

    // Runs statement i (or, past the last, the container's termination) and tells what it left.
    Seen step(size_t i) {
        const DeferringScope scope(deferring_);
        std::vector<std::string> written;
        try {
            if (i < script_.statements.size()) {
                written = variablesWritten(script_.statements[i]);
                runner_->runStatement(script_.statements[i]);
            } else {
                runner_->terminate();
            }
        } catch (const cli::ScriptError& e) {
            out_ << "stopped: " << e.what() << '\n';
        }
        Seen seen{out_.str(), hostState(written)};
        out_.str("");
        return seen;
    }

    // Whether the control has a pass waiting; asking makes none.
    bool pending() const {
        return runner_->hasControl() && runner_->control().surface().updatePending();
    }

    // The scene dump, which makes a waiting pass; empty before the control is made. The dump is
    // made again only when the scene changed since the last one, and shared until then.
    std::shared_ptr<const std::string> dump() {
        if (!runner_->hasControl()) return dump_;
        host::Surface& surface = runner_->control().surface();
        // The tracker is registered once nothing waits, since registering makes a waiting pass.
        if (!tracking_ && !surface.updatePending()) {
            surface.addObserver(&tracker_);
            tracking_ = true;
            tracker_.changed = true;
        }
        // A waiting pass tells the tracker of its changes only when the dump makes it.
        if (!tracking_ || tracker_.changed || surface.updatePending()) {
            dump_ = std::make_shared<const std::string>(host::sceneDump(surface));
            tracker_.changed = false;
        }
        return dump_;
    }

private:
    // A variable holding a long text is told by its length and hash, which differ as soon as the
    // texts do in all but the most contrived cases.
    std::string hostState(const std::vector<std::string>& written) {
        std::string state;
        for (const std::string& v : written) {
            const host::Variant value = runner_->variable(v);
            if (value.isString() && value.toString().size() > 200) {
                const std::string text = value.toString();
                state += v + "=text of " + std::to_string(text.size()) + " bytes, hash " +
                         std::to_string(std::hash<std::string>{}(text)) + "\n";
            } else {
                state += v + "=" + cli::formatValue(value) + "\n";
            }
        }
        host::InMemoryForm& form = runner_->form();
        for (const char* p : {"Left", "Top", "Width", "Height", "WindowState", "Unloaded"}) {
            state += std::string(p) + "=" + cli::formatValue(form.get(p)) + "\n";
        }
        state += "yields=" + std::to_string(runner_->container().yieldCount()) + "\n";
        if (runner_->hasControl()) {
            state += "repaints=" + std::to_string(runner_->control().surface().repaintCount());
        }
        return state;
    }

    const cli::Script& script_;
    bool deferring_;
    std::ostringstream out_;
    std::unique_ptr<cli::ScriptRunner> runner_;
    ChangeTracker tracker_;
    bool tracking_ = false;
    std::shared_ptr<const std::string> dump_ = std::make_shared<const std::string>();
};

// ---- The comparison of one script ----

struct Outcome {
    std::vector<std::string> failures;
    size_t statements = 0;
    size_t waited = 0;  // statements after which the run with passes put off had one waiting
};

// Where two texts first differ, for a failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    auto around = [&](const std::string& s) { return s.substr(from, 240); };
    return "at byte " + std::to_string(at) + ":\n    made at once: " + around(a) +
           "\n    put off:      " + around(b);
}

// Runs of adding calls, and long texts long enough to overflow every width but not so long that
// dumping them after every statement dominates the run.
ScriptGeneratorOptions differentialOptions() {
    ScriptGeneratorOptions options;
    options.addingRunPercent = 12;
    options.keyPercent = 10;
    options.longStringLength = 3000;
    return options;
}

// Which of the statements that leave a pass waiting get their scene read by a run of the script
// up to there: the last of each stretch of them, whose pass waited longest, or every one.
enum class Replays { StretchEnds, Every };

// Collects what differs between the run that made every pass at once and another.
class Differences {
public:
    Differences(const std::vector<std::string>& lines, std::vector<std::string>& failures)
        : lines_(lines), failures_(failures) {}

    bool full() const { return failures_.size() >= 5; }
    void check(const char* what, size_t i, const std::string& eager, const std::string& other) {
        if (eager == other || full()) return;
        const std::string statement =
            i < lines_.size() ? "`" + lines_[i] + "`" : "(the container's termination)";
        failures_.push_back(std::string(what) + " after statement " + std::to_string(i + 1) + " " +
                            statement + " differs " + firstDifference(eager, other));
    }
    void check(size_t i, const Seen& eager, const Seen& other) {
        check("the output", i, eager.output, other.output);
        check("what the host holds", i, eager.hostState, other.hostState);
    }

private:
    const std::vector<std::string>& lines_;
    std::vector<std::string>& failures_;
};

Outcome compareScript(const GeneratedScript& generated, Replays replays) {
    Outcome outcome;
    cli::Script script;
    try {
        script = cli::ScriptParser().parse(generated.text(), "generated");
    } catch (const cli::ScriptError& e) {
        outcome.failures.push_back(std::string("syntax error: ") + e.what());
        return outcome;
    }
    // The generated lines and the parsed statements correspond one to one: the generator writes
    // no blank or comment lines.
    Differences differences(generated.statements, outcome.failures);

    // Every step, and a dump after it, with every pass made at once.
    std::vector<Seen> seen;
    std::vector<std::shared_ptr<const std::string>> dumps;
    {
        Run eager(script, false);
        for (size_t i = 0; i <= eager.size(); ++i) {
            seen.push_back(eager.step(i));
            dumps.push_back(eager.dump());
        }
    }
    const size_t steps = seen.size();

    // The same steps with passes put off and no more reads of the scene than the script makes:
    // dumped only where no pass waits.
    std::vector<bool> waited(steps, false);
    {
        Run deferred(script, true);
        for (size_t i = 0; i < steps && !differences.full(); ++i) {
            differences.check(i, seen[i], deferred.step(i));
            waited[i] = deferred.pending();
            if (!waited[i]) differences.check("the scene", i, *dumps[i], *deferred.dump());
        }
    }

    // Passes put off and the scene read after every statement: each waiting pass is made by the
    // read that follows its call.
    {
        Run read(script, true);
        for (size_t i = 0; i < steps && !differences.full(); ++i) {
            differences.check(i, seen[i], read.step(i));
            differences.check("the scene read at once", i, *dumps[i], *read.dump());
        }
    }

    // The scene read for the first time after a stretch of statements over which a pass waited.
    for (size_t i = 0; i < steps && !differences.full(); ++i) {
        if (!waited[i]) continue;
        ++outcome.waited;
        const bool stretchEnds = i + 1 == steps || !waited[i + 1];
        if (replays == Replays::StretchEnds && !stretchEnds) continue;
        Run replay(script, true);
        for (size_t j = 0; j <= i; ++j) replay.step(j);
        differences.check("the scene read first", i, *dumps[i], *replay.dump());
    }
    outcome.statements = steps;
    return outcome;
}

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::stoull(v);
}

// Keeps a failing script where it can be run again.
std::string keepScript(const GeneratedScript& script) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/corvane-diff-XXXXXX";
    if (!::mkdtemp(folder.data())) return "(could not keep the script)";
    const std::string path = folder + "/seed-" + std::to_string(script.seed) + ".script";
    std::ofstream(path, std::ios::binary) << script.text();
    return path;
}

// ---- The tests ----

// A few hundred scripts in a test run; the sanitizer build, unoptimised and checked, fewer.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t DefaultScripts = 150;
#else
constexpr uint64_t DefaultScripts = 300;
#endif

TEST(CoalescingDifferential, PassesPutOffLeaveWhatTheHostSeesAsPassesMadeAtOnce) {
    std::vector<uint64_t> seeds;
    if (const char* only = std::getenv("CORVANE_DIFF_SEED"); only && *only) {
        seeds.push_back(std::stoull(only));
    } else {
        const uint64_t count = environmentNumber("CORVANE_DIFF_SCRIPTS", DefaultScripts);
        for (uint64_t s = 0; s < count; ++s) seeds.push_back(s);
    }
    const ScriptGeneratorOptions options = differentialOptions();
    const char* every = std::getenv("CORVANE_DIFF_EVERY_WAIT");
    const Replays replays =
        every && *every && *every != '0' ? Replays::Every : Replays::StretchEnds;
    size_t statements = 0, waited = 0;
    int failed = 0;
    for (uint64_t seed : seeds) {
        const GeneratedScript script = ScriptGenerator(seed, options).generate();
        const Outcome outcome = compareScript(script, replays);
        statements += outcome.statements;
        waited += outcome.waited;
        if (outcome.failures.empty()) continue;
        if (++failed > 5) {
            ADD_FAILURE() << "seed " << seed << " failed too";
            continue;
        }
        std::string report;
        for (const std::string& f : outcome.failures) report += "  " + f + "\n";
        ADD_FAILURE() << "seed " << seed << " (" << script.control << "):\n"
                      << report << "script: " << keepScript(script);
    }
    // The comparison means something only if passes were put off, and often.
    EXPECT_GT(waited, statements / 20) << waited << " of " << statements << " statements";
    RecordProperty("statements", int(statements));
    RecordProperty("waited", int(waited));
}

// The runs compared are made from their seeds alone, and hold the runs of adding calls the option
// asks for.
TEST(CoalescingDifferential, ScriptsFollowTheirSeedAndHoldRunsOfAddingCalls) {
    const ScriptGeneratorOptions options = differentialOptions();
    EXPECT_EQ(ScriptGenerator(3, options).generate().text(),
              ScriptGenerator(3, options).generate().text());
    size_t longest = 0;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        size_t run = 0;
        for (const std::string& line : ScriptGenerator(seed, options).generate().statements) {
            const bool adding = line.starts_with("Add") || line.starts_with("Edit");
            run = adding ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, 10u);
}

}  // namespace
}  // namespace corvane::test
