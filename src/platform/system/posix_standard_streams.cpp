// The standard streams on POSIX systems: inherited from the parent, nothing to connect.
#include "platform/system/standard_streams.h"

namespace brimto {

void ConnectStandardStreams() {}

}  // namespace brimto
