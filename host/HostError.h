// The error a host service, an input or a missing member raises: a run-time error number with
// its description and the source that raised it.
#pragma once

#include <stdexcept>
#include <string>

namespace corvane::host {

// The run-time error numbers the host layer raises.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileFormat = 321;  // malformed stored data
inline constexpr int ObjectNotSet = 91;
inline constexpr int ElementNotLoaded = 340;
inline constexpr int ElementAlreadyLoaded = 360;
inline constexpr int CannotUnloadDesignMember = 362;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPicture = 481;
inline constexpr int MemberNotSupported = 438;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int ResourceNotFound = 326;
inline constexpr int FileAccess = 75;
}  // namespace err

// The standard description of a run-time error number, or "Application-defined or
// object-defined error" for a number the table does not know.
std::string standardDescription(int number);

class HostError : public std::runtime_error {
public:
    HostError(int number, std::string description = {}, std::string source = {});

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

private:
    int number_;
    std::string description_;
    std::string source_;
};

}  // namespace corvane::host
