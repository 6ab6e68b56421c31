// Times of two sides measured in the same rounds, a floor and what is compared with it. Each round
// gives one ratio, and the median of those ratios is the figure: a load that hits one round hits
// both of its sides, so it moves that round's ratio far less than it moves either time.
#pragma once

#include <functional>
#include <vector>

class PairedSamples {
public:
  void add(double floor, double measured);

  int rounds() const { return static_cast<int>(m_floors.size()); }
  double floorMedian() const { return median(m_floors); }
  double measuredMedian() const { return median(m_measureds); }
  double ratioMedian() const { return median(m_ratios); }

  // One round of each side as a warm-up, not kept, then `rounds` rounds, the side that goes first
  // changing every round, so drift and what a side leaves in the caches weigh on both alike.
  static PairedSamples timeInTurns(int rounds, const std::function<void()>& floor,
                                   const std::function<void()>& measured);
  // Pairs what each run of the two sides of timeInTurns recorded, in the order of the runs, leaving
  // out the warm-up's.
  static PairedSamples afterWarmUp(const std::vector<double>& floors, const std::vector<double>& measureds);
  static double seconds(const std::function<void()>& work);
  static double median(std::vector<double> values);

private:
  std::vector<double> m_floors;
  std::vector<double> m_measureds;
  std::vector<double> m_ratios;
};
