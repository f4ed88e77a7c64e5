// A table entry bound to a member function: arguments converted in order with the host
// conversions, by-reference arguments written back only when the call changed them, results
// typed as the entry declares, and entries that do not match their function refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/DispatchBinding.h"
#include "host/HostError.h"

namespace corvane::host {
namespace {

using bind::method;
using bind::put;
using bind::putRef;

// Records what each call received; a few members change their by-reference arguments.
class Sample : public Object {
public:
    void Edit(std::string& text, int16_t& count, Flag& flag, int32_t& size) {
        calls.push_back("Edit " + text);
        if (text == "grow") {
            text += "n";
            ++count;
            flag = True;
            size *= 2;
        }
    }
    Flag Check(const std::string& text, int16_t position) {
        calls.push_back("Check " + text + " " + std::to_string(position));
        return True;
    }
    int16_t Size() const { return 2; }
    void Target(const Variant& value) { target = value; }
    void Changed(Variant& value) { value = Variant("changed"); }

    std::vector<std::string> calls;
    Variant target;
};

using S = Sample;
using T = ParamType;

Variant run(const MemberInfo& m, Sample& s, Args& args) {
    return invokeMember(m, s, args);
}

TEST(DispatchBinding, ByReferenceArgumentsGoBackOnlyWhenChanged) {
    const MemberInfo edit =
        method(&S::Edit, "Edit", 1, {"text", "count", {"flag", T::Boolean}, {"size", int32_t(5)}},
               "changes its arguments when the text is grow");
    EXPECT_EQ(edit.params[2].type, T::Boolean);
    EXPECT_TRUE(edit.params[0].byRef && edit.params[3].byRef && edit.params[3].optional);
    Sample s;

    // Unchanged: the caller keeps its own values and types (a Long count, a number as flag).
    Args same{Variant("keep"), Variant(int32_t(3)), Variant(int32_t(1)), Variant(7.0)};
    run(edit, s, same);
    EXPECT_EQ(same,
              (Args{Variant("keep"), Variant(int32_t(3)), Variant(int32_t(1)), Variant(7.0)}));

    // Changed: each argument receives the new value in the parameter's own type; the left-out
    // optional size took its default.
    Args grown{Variant("grow"), Variant(int32_t(3)), Variant(int16_t(0))};
    run(edit, s, grown);
    EXPECT_EQ(grown, (Args{Variant("grown"), Variant(int16_t(4)), Variant::boolean(true),
                           Variant(int32_t(10))}));
}

TEST(DispatchBinding, FirstArgumentThatDoesNotConvertFailsTheCall) {
    const MemberInfo check =
        method(&S::Check, "Check", 2, {"text", "position"}, T::Boolean, "returns true");
    struct Case {
        const char* what;
        Args args;
        int error;
    };
    const Case cases[] = {
        {"position beyond 16 bits", {Variant("a"), Variant(int32_t(40000))}, 6},
        {"position not a number", {Variant("a"), Variant("x")}, 13},
        {"object as text before a position beyond 16 bits",
         {Variant(std::make_shared<Object>()), Variant(int32_t(40000))},
         13},
        {"position missing", {Variant("a")}, 449},
    };
    for (const Case& c : cases) {
        Sample s;
        Args args = c.args;
        try {
            run(check, s, args);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), c.error) << c.what;
        }
        EXPECT_TRUE(s.calls.empty()) << c.what;
    }

    Sample s;
    Args good{Variant(int16_t(12)), Variant(2.5)};  // numbers convert to text, 2.5 rounds to 2
    EXPECT_EQ(run(check, s, good), Variant::boolean(true));
    EXPECT_EQ(s.calls, std::vector<std::string>{"Check 12 2"});
}

TEST(DispatchBinding, VariantsPassThroughAndAPutByReferenceTakesAnObject) {
    Sample s;
    const MemberInfo changed = method(&S::Changed, "Changed", 3, {"value"}, "writes its argument");
    Args args{Variant(int16_t(1))};
    run(changed, s, args);
    EXPECT_EQ(args[0], Variant("changed"));

    const MemberInfo target = putRef(&S::Target, "Target", 4, T::Variant, "stores an object");
    Args number{Variant(int16_t(5))};
    EXPECT_THROW(run(target, s, number), HostError);
    Args nothing{Variant::nothing()};
    run(target, s, nothing);
    EXPECT_TRUE(s.target.isNothing());

    const MemberInfo plain = put(&S::Target, "Target", 4, "stores anything");
    Args text{Variant("t")};
    run(plain, s, text);
    EXPECT_EQ(s.target, Variant("t"));
}

TEST(DispatchBinding, EntriesThatDoNotMatchTheirFunctionAreRefused) {
    EXPECT_THROW(method(&S::Check, "Check", 2, {"text"}, "one name for two parameters"),
                 std::logic_error);
    EXPECT_THROW(method(&S::Check, "Check", 2, {{"text", T::Long}, "position"}, "text as Long"),
                 std::logic_error);
    EXPECT_THROW(method(&S::Check, "Check", 2, {"text", {"position", T::ThemeEnum}},
                        "an enumeration narrowed to 16 bits"),
                 std::logic_error);
    EXPECT_THROW(method(&S::Target, "Target", 4, {"value"}, T::Long, "a result of nothing"),
                 std::logic_error);
    // A 16-bit result may be published as an enumeration; it is returned as a Long.
    const MemberInfo size = bind::get(&S::Size, "Size", 5, T::ImageSizeEnum, "the size");
    Sample s;
    Args none;
    EXPECT_EQ(run(size, s, none), Variant(int32_t(2)));
}

}  // namespace
}  // namespace corvane::host
