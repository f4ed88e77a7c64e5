// The control library's own file name and title (not the host application's), which error
// sources and the per-user settings are named after.
#pragma once

#include <string>

namespace corvane::host {

class LibraryIdentity {
public:
    // The file the library was loaded from: a shared library's (a DLL's) own file when it is
    // one, else the running binary it is linked into; or the name the host set.
    static std::string fileName();
    // fileName() without its last extension ("Corvane.ocx" gives "Corvane").
    static std::string fileNameWithoutExtension();
    // The application title: the one the host set, else fileNameWithoutExtension().
    static std::string title();

    // Lets a host name the library explicitly (a path or a bare name); an empty text goes back
    // to the file found at run time.
    static void setFileName(std::string name);
    static void setTitle(std::string title);

    // The last part of a path: after the last "/" (and on Windows the last "\\" as well).
    static std::string baseName(const std::string& path);

private:
    // The full path of the module that holds this code, from the platform's loader.
    static std::string moduleFile();
};

}  // namespace corvane::host
