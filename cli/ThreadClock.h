#pragma once

namespace velmora {

// The processor time the calling thread has used, to tell a read that computes from one that
// waits on its storage. One implementation per system (posix/, windows/).
namespace ThreadClock {

double processorSeconds();

}  // namespace ThreadClock

}  // namespace velmora
