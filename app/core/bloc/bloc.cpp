/*
 * Closes a state holder once; later calls emit closed no more.
 */
#include "core/bloc/bloc.h"

namespace core {

void BlocBase::close()
{
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

} // namespace core

#include "moc_bloc.cpp"
