/*
 * Collects pairs of times and reduces them to medians. Each pair goes through add, which keeps the
 * three lists in step, so one index means the same round in all of them.
 */
#include "PairedSamples.h"

#include <algorithm>
#include <chrono>

void PairedSamples::add(double floor, double measured) {
  m_floors.push_back(floor);
  m_measureds.push_back(measured);
  m_ratios.push_back(measured / floor);
}

PairedSamples PairedSamples::timeInTurns(int rounds, const std::function<void()>& floor,
                                         const std::function<void()>& measured) {
  floor();
  measured();
  PairedSamples samples;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      // The first side is timed in a statement of its own, as C++ leaves the order in which
      // arguments are evaluated open.
      const double floorTime = seconds(floor);
      samples.add(floorTime, seconds(measured));
    } else {
      const double measuredTime = seconds(measured);
      samples.add(seconds(floor), measuredTime);
    }
  }
  return samples;
}

PairedSamples PairedSamples::afterWarmUp(const std::vector<double>& floors, const std::vector<double>& measureds) {
  PairedSamples samples;
  // Index 0 is the warm-up, and the shorter list sets the end, so a run without a partner is
  // dropped.
  for (std::size_t run = 1; run < floors.size() && run < measureds.size(); ++run)
    samples.add(floors[run], measureds[run]);
  return samples;
}

double PairedSamples::seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The middle value; of an even count, the mean of the two middle ones.
double PairedSamples::median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // Sorted values 1, 2, 3, 10 have middle 2 and give (2 + 3) / 2 = 2.5.
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
