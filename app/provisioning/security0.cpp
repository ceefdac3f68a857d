/*
 * Security0 encrypt and decrypt coroutines, each returning its input bytes unchanged.
 */
#include "provisioning/security0.h"

namespace provisioning {

QCoro::Task<QByteArray> Security0::encrypt(QByteArray data) const { co_return data; }

QCoro::Task<QByteArray> Security0::decrypt(QByteArray data) const { co_return data; }

} // namespace provisioning
