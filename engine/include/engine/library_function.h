#pragma once

#include <QLibrary>

#include <stdexcept>

namespace engine {

// The function called name in library, which is loaded on the first such call: system
// libraries that only some actions need stay out of start-up. Throws std::runtime_error with
// the loader's reason when the library or the function is not there.
template <typename Function>
Function* libraryFunction(QLibrary& library, const char* name)
{
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        throw std::runtime_error(library.errorString().toStdString());
    return reinterpret_cast<Function*>(function);
}

} // namespace engine

// A member named after the C function that it holds, looked up in the struct's member
// `library` when the struct is made:
//   struct LibFoo { QLibrary library{QStringLiteral("foo"), 1}; DRAVIKS_LIBRARY_FUNCTION(foo_open); };
#define DRAVIKS_LIBRARY_FUNCTION(name)                                                                                 \
    decltype(&::name) name = ::engine::libraryFunction<decltype(::name)>(library, #name)
