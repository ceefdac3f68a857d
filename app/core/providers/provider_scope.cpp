/*
 * Releases each created object newest first, so an object goes before the objects its factory
 * read.
 */
#include "core/providers/provider_scope.h"

namespace core {

ProviderScope::~ProviderScope()
{
    for (auto type = created_.rbegin(); type != created_.rend(); ++type) {
        Entry& entry = entries_.at(*type);
        if (entry.release)
            entry.release(entry.object.get());
        entry.object.reset();
    }
}

} // namespace core
