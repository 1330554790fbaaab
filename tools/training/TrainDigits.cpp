// The digit trainer: makes recognition/NeuralNetWeights.cpp from synthetic grids
// in many fonts and the labelled photos, with fixed seeds, so that a rerun
// reproduces the committed tables.
//
//   train-digits [--photos DIR] [--output FILE] [--seed N] [--grids N] [--quick]
#include <omp.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "recognition/CellReading.h"
#include "recognition/GridFinder.h"
#include "recognition/NeuralNet.h"
#include "recognition/RecognitionConstants.h"
#include "recognition/Utils.h"
#include "tools/training/PhotoSet.h"
#include "tools/training/SyntheticGrids.h"
#include "tools/training/TrainingNetwork.h"
#include "tools/training/TrainingRandom.h"
#include "tools/training/WeightsFile.h"

namespace training {
namespace {

constexpr int kTrainerRevision = 3;
constexpr int kThreads = 6;  // fixed: the gradient sums are split the same way on every machine
// A multiple of kThreads, so each thread handles 5 samples of a batch.
constexpr int kBatch = 30;
// Class index for an empty cell; the digits 1 to 9 take the classes 0 to 8.
constexpr int kNoDigit = 9;
constexpr int kBlackLabel = 7;  // digit 8
// Counts along the sorted family names: of 13 families, those at index 5 and 11 are held out.
constexpr int kHeldOutFamilyEvery = 6;
// Spread evenly over the three drawings of a photo, four variants each.
constexpr int kRealVariants = 12;

// One cell as bytes, a quarter of the size of floats; valuesOf turns it back into network input.
// The label is a class index, not the printed digit.
struct Sample {
  std::array<std::uint8_t, kInputValues> pixels;
  std::uint8_t label;
};
using Samples = std::vector<Sample>;

struct Options {
  std::string photos = VELMORA_SHARED_DATA "/photos/train";
  std::string output = VELMORA_SOURCE_DIR "/recognition/NeuralNetWeights.cpp";
  std::uint64_t seed = 20261218;
  int grids = 24000;
  bool quick = false;
};

// Maps 0 to 9, 1 to 0 and 9 to 8. It serves the ground truth and the network's answers alike, so
// both can be compared as classes.
int labelOf(int digit) { return digit == 0 ? kNoDigit : digit - 1; }

// Expects values from 0 to 1 from CVImageRead, which then fit a byte: 0.2 is stored as 51.
Sample sampleOf(const cv::Mat& cell, int label) {
  Sample sample;
  const auto rows = recognition::Utils::CVImageRead(cell, kInputSide);
  for (int y = 0; y < kInputSide; ++y) {
    for (int x = 0; x < kInputSide; ++x) {
      sample.pixels[y * kInputSide + x] = static_cast<std::uint8_t>(std::lrint(rows[y][x] * 255.0));
    }
  }
  sample.label = static_cast<std::uint8_t>(label);
  return sample;
}

// Uses the same arithmetic as lookupAccuracy, so training and measuring see identical floats for
// the same sample.
void valuesOf(const Sample& sample, float* values) {
  const double scale = 1.0 / 255.0;
  for (int i = 0; i < kInputValues; ++i) values[i] = static_cast<float>(sample.pixels[i] * scale);
}

// The cells of a rectified grid that the job would classify, with their labels:
// faint print as its digit, faint paper as "no digit".
void addInkCells(const cv::Mat& rectified, const std::array<int, 81>& digits, Samples& out) {
  for (const recognition::CellImage& cell : recognition::extractCells(rectified)) {
    // Cells without ink are left out because photoFigures reads them as empty without asking the
    // network.
    if (cell.showsInk)
      out.push_back(sampleOf(cell.pixels, labelOf(digits[cell.row * 9 + cell.column])));
  }
}

// Adds identical copies, so count acts as the weight of this one case in the training data.
void addBlackCells(int count, Samples& out) {
  const cv::Mat black(recognition::kCellSize, recognition::kCellSize, CV_8UC1, cv::Scalar(0));
  for (int i = 0; i < count; ++i) out.push_back(sampleOf(black, kBlackLabel));
}

// Makes the grids numbered from firstGrid on and collects their ink cells. At least one loaded
// face must belong to the given families, since makeSyntheticGrid cannot pick from an empty list.
Samples syntheticSamples(const std::vector<std::string>& families, std::uint64_t seed,
                         std::uint64_t firstGrid, int grids) {
  // One slot per grid: threads write without a lock, and joining the slots by index gives the same
  // sample order however the threads were scheduled.
  std::vector<Samples> perGrid(grids);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      const std::vector<DigitFont> fonts = loadDigitFonts();  // each thread its own font objects
      std::vector<const DigitFont*> chosen;
      for (const DigitFont& font : fonts) {
        if (std::find(families.begin(), families.end(), font.family) != families.end())
          chosen.push_back(&font);
      }
      // Thread 2 makes the grids 2, 8, 14 and so on.
      for (int g = t; g < grids; g += kThreads) {
        const SyntheticGrid grid =
            makeSyntheticGrid(chosen, seed, firstGrid + static_cast<std::uint64_t>(g));
        addInkCells(grid.rectified, grid.digits, perGrid[g]);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Samples all;
  for (const Samples& grid : perGrid) all.insert(all.end(), grid.begin(), grid.end());
  return all;
}

struct RealPhoto {
  std::string name;
  std::array<int, 81> digits;
  cv::Mat rectified;  // with the ground-truth corners
  cv::Mat found;      // by the grid finder; empty when it found no grid
};

// The grid finder's rectification of the photo drawn as the job draws it.
cv::Mat gridFinderRectification(const cv::Mat& jobDrawn) {
  cv::Mat rectified(recognition::FINAL_SIZE, CV_8UC1, cv::Scalar(0));
  recognition::GridFinder finder(nullptr);
  // An empty matrix stands for "no grid found"; realData and photoFigures test for it.
  return finder.findGridInCVImg(jobDrawn, rectified) ? rectified : cv::Mat();
}

// Whether the grid finder's grid lies where the true corners put it.
bool sameGrid(const cv::Mat& found, const cv::Mat& truth) {
  // Two images of equal size give a single score. The measure subtracts the means, so overall
  // brightness hardly counts, and identical images score 1. Labels are assigned by cell position,
  // so a grid found elsewhere or turned would teach wrong digits.
  cv::Mat score;
  cv::matchTemplate(found, truth, score, cv::TM_CCOEFF_NORMED);
  return score.at<float>(0, 0) > 0.6f;
}

// The sets hold distinct puzzles, so several photos of one puzzle count once there.
struct RealData {
  Samples training;
  std::vector<RealPhoto> validation;
  int trainingPhotos = 0;
  int gridFinderPhotos = 0;  // training photos whose grid finder cells were added
  std::set<std::string> trainingPuzzles, validationPuzzles;
};

std::string puzzleKey(const std::array<int, 81>& digits) {
  std::string key;
  for (int d : digits) key += static_cast<char>('0' + d);
  return key;
}

// Turns the labelled photos into training samples and validation grids. Threads fill one slot per
// record, and the slots are merged in record order after the join. Photos without an outline or
// that cannot be read are dropped.
RealData realData(const std::string& folder, std::uint64_t seed) {
  RealData data;
  // A missing folder throws here, before a thread starts, so the caller can catch it.
  const std::vector<PhotoRecord> records = loadPhotoSet(folder);
  std::vector<Samples> perPhoto(records.size());
  std::vector<RealPhoto> validation(records.size());
  // Plain ints rather than vector<bool>, whose packed bits would make neighbouring writes from
  // different threads collide.
  std::vector<int> foundUsed(records.size(), 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (size_t r = t; r < records.size(); r += kThreads) {
        const PhotoRecord& record = records[r];
        if (!record.hasOutline) continue;
        const cv::Mat photo = loadStoredPhoto(record.path);
        if (photo.empty()) continue;
        const std::array<cv::Point2f, 4> corners = cornersInWorkImage(record, photo.size());
        const cv::Mat jobDrawn = drawAsTheJob(record.path);
        if (jobDrawn.empty()) continue;
        const cv::Mat truth = rectifyWithCorners(jobDrawn, corners);
        const cv::Mat found = gridFinderRectification(jobDrawn);
        // Validation photos leave the loop before any sample is made, so their cells never reach
        // training.
        if (record.validation) {
          validation[r] = {record.name, record.digits, truth, found};
          continue;
        }
        if (!found.empty() && sameGrid(found, truth)) {
          addInkCells(found, record.digits, perPhoto[r]);
          foundUsed[r] = 1;
        }
        // Seeded by the record's index, which makes the jitter independent of the thread that
        // handles the photo.
        TrainingRandom random(derivedSeed(seed, 2, r));
        const cv::Mat areaDrawn = drawIntoWorkSize(photo, cv::INTER_AREA);
        const cv::Mat linearDrawn = drawIntoWorkSize(photo, cv::INTER_LINEAR);
        const cv::Mat* drawings[] = {&areaDrawn, &linearDrawn, &jobDrawn};
        for (int v = 0; v < kRealVariants; ++v) {
          std::array<cv::Point2f, 4> jittered = corners;
          // Variant 0 uses the exact corners. The others scatter each coordinate with a deviation
          // of 0.5 to 3.5 pixels in the work image, imitating an imprecise grid finder.
          const double error = v == 0 ? 0.0 : random.uniform(0.5, 3.5);
          for (cv::Point2f& corner : jittered) {
            corner.x += static_cast<float>(random.normal(0.0, error));
            corner.y += static_cast<float>(random.normal(0.0, error));
          }
          // Variants 0, 3, 6 and 9 use the area drawing, 1, 4, 7 and 10 the linear one, the rest
          // the job's own.
          addInkCells(rectifyWithCorners(*drawings[v % 3], jittered), record.digits, perPhoto[r]);
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (size_t r = 0; r < records.size(); ++r) {
    if (!records[r].hasOutline) continue;
    if (records[r].validation) {
      if (!validation[r].rectified.empty()) {
        data.validation.push_back(validation[r]);
        data.validationPuzzles.insert(puzzleKey(records[r].digits));
      }
    } else if (!perPhoto[r].empty()) {
      data.training.insert(data.training.end(), perPhoto[r].begin(), perPhoto[r].end());
      ++data.trainingPhotos;
      data.gridFinderPhotos += foundUsed[r];
      data.trainingPuzzles.insert(puzzleKey(records[r].digits));
    }
  }
  return data;
}

// Fisher-Yates from the back. The standard does not fix which permutation std::shuffle yields,
// while this one follows from TrainingRandom alone. It moves pointers, not samples, and the count
// must fit an int.
void shuffle(std::vector<const Sample*>& order, TrainingRandom& random) {
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<size_t>(random.below(static_cast<int>(i)))]);
}

// Adam over shuffled mini-batches; the learning rate halves every `halveEvery` epochs.
void train(Parameters& parameters, const std::vector<const Sample*>& data, int epochs,
           float learningRate, int halveEvery, std::uint64_t seed, const char* phase) {
  // Each call starts with a new optimiser and a step count of zero; what fine-tuning inherits from
  // the first phase is the parameters.
  AdamOptimiser adam(kParameterCount);
  TrainingRandom random(seed);
  std::vector<const Sample*> order = data;
  // One gradient buffer per thread, so backward can add to it without locks.
  std::vector<std::vector<float>> gradients(kThreads, std::vector<float>(kParameterCount));
  std::vector<float> average(kParameterCount);
  std::vector<double> losses(kThreads);
  std::vector<int> correct(kThreads);
  int step = 0;
  for (int epoch = 0; epoch < epochs; ++epoch) {
    shuffle(order, random);
    // Integer division makes the rate fall in stairs: from 1e-3 with halving every 3 epochs,
    // epochs 0 to 2 run at 1e-3, 3 to 5 at 5e-4, 6 and 7 at 2.5e-4.
    const float rate = learningRate * std::pow(0.5f, static_cast<float>(epoch / halveEvery));
    // Samples beyond the last full batch sit out the epoch: of 100, 90 are used. The shuffle picks
    // different ones each time.
    const int batches = static_cast<int>(order.size() / kBatch);
    std::fill(losses.begin(), losses.end(), 0.0);
    std::fill(correct.begin(), correct.end(), 0);
    const double started = omp_get_wtime();
#pragma omp parallel num_threads(kThreads)
    {
      const int t = omp_get_thread_num();
      Activations activations;
      float values[kInputValues];
      // Each thread owns one slice of the parameters for averaging and updating. With 100
      // parameters the slices start at 0, 16, 33, 50, 66 and 83, without gap or overlap. This
      // needs a team of exactly kThreads; with fewer, some slices and samples would be passed
      // over.
      const int begin = static_cast<int>(static_cast<long>(kParameterCount) * t / kThreads);
      const int end = static_cast<int>(static_cast<long>(kParameterCount) * (t + 1) / kThreads);
      // A batch has two halves, each closed by a barrier. First the threads read the shared
      // parameters and fill their own gradients, then each updates its slice. Without the second
      // barrier a thread could run the next batch on half-updated parameters.
      for (int b = 0; b < batches; ++b) {
        std::vector<float>& gradient = gradients[t];
        std::fill(gradient.begin(), gradient.end(), 0.0f);
        // Thread 2 takes the samples 2, 8, 14, 20 and 26 of the batch.
        for (int s = t; s < kBatch; s += kThreads) {
          const Sample& sample = *order[static_cast<size_t>(b) * kBatch + s];
          valuesOf(sample, values);
          forward(parameters, values, activations);
          losses[t] += backward(parameters, activations, sample.label, gradient.data());
          correct[t] += predictedClass(activations) == sample.label;
        }
#pragma omp barrier
        // The barrier above guarantees that all gradients are complete. Summing them in fixed
        // thread order matters too, because floating-point sums depend on the order.
        for (int i = begin; i < end; ++i) {
          float sum = 0.0f;
          for (int k = 0; k < kThreads; ++k) sum += gradients[k][i];
          average[i] = sum / kBatch;
        }
        // Adam's bias correction needs a step count from 1, as it would divide by zero at 0. The
        // variable step stays constant inside the parallel region and is raised after the epoch.
        adam.update(parameters, average.data(), begin, end, rate, step + b + 1);
#pragma omp barrier
      }
    }
    step += batches;
    double loss = 0.0;
    int right = 0;
    for (int t = 0; t < kThreads; ++t) {
      loss += losses[t];
      right += correct[t];
    }
    const double seen = static_cast<double>(batches) * kBatch;
    std::printf("%s epoch %d/%d: rate %.2g, loss %.4f, training accuracy %.2f%%, %.0f samples/s\n",
                phase, epoch + 1, epochs, static_cast<double>(rate), loss / seen,
                100.0 * right / seen, seen / (omp_get_wtime() - started));
    std::fflush(stdout);
  }
}

// Table-lookup accuracy of the classifier over samples.
double lookupAccuracy(const Parameters& parameters, const Samples& samples,
                      std::array<int, kClasses>* wrongByLabel) {
  // Builds the recogniser's own network from the tables, so the figure includes the table rounding
  // that forward does not show.
  const recognition::NeuralNet net("", weightTables(parameters));
  // A slot per sample keeps the threads apart; the counting below is done by one thread.
  std::vector<int> right(samples.size());
#pragma omp parallel for num_threads(kThreads) schedule(static)
  for (size_t i = 0; i < samples.size(); ++i) {
    recognition::NeuralNet::Rows rows(kInputSide, std::vector<float>(kInputSide));
    const double scale = 1.0 / 255.0;
    for (int y = 0; y < kInputSide; ++y) {
      for (int x = 0; x < kInputSide; ++x)
        rows[y][x] = static_cast<float>(samples[i].pixels[y * kInputSide + x] * scale);
    }
    // The network answers with a digit, 0 for none, so it passes through labelOf before the
    // comparison.
    const int answer = net.runWithArray(rows);
    right[i] = labelOf(answer) == samples[i].label;
  }
  int total = 0;
  // The counts are optional and start from zero at each call; passing null skips them.
  if (wrongByLabel) wrongByLabel->fill(0);
  for (size_t i = 0; i < samples.size(); ++i) {
    total += right[i];
    if (wrongByLabel && !right[i]) ++(*wrongByLabel)[samples[i].label];
  }
  return samples.empty() ? 0.0 : 100.0 * total / samples.size();
}

// Totals over the grids that were actually read. A photo without a found grid adds nothing, so the
// percentages speak about found grids.
struct PhotoFigures {
  int cells = 0, cellsRight = 0, grids = 0, gridsRight = 0;
  int digitsWithoutInk = 0;  // lost to the ink test whatever the classifier does
};

enum class Grids { AlongTrueCorners, ByGridFinder };
enum class Misses { Quiet, Listed };

// The job's cell loop over the validation photos.
PhotoFigures photoFigures(const Parameters& parameters, const std::vector<RealPhoto>& photos,
                          Misses misses, Grids grids = Grids::AlongTrueCorners) {
  // Repeats the job's reading of a grid: cells without ink count as empty, the others go to the
  // network. Listed misses print as row, column, true digit and answer, so " r0c4:7->1" is a 7
  // read as 1.
  const recognition::NeuralNet net("", weightTables(parameters));
  PhotoFigures figures;
  for (const RealPhoto& photo : photos) {
    const cv::Mat& rectified = grids == Grids::ByGridFinder ? photo.found : photo.rectified;
    if (rectified.empty()) continue;
    int right = 0;
    std::string errors;
    for (const recognition::CellImage& cell : recognition::extractCells(rectified)) {
      const int c = cell.row * 9 + cell.column;
      // An inkless cell is right when the truth is 0; a digit lost this way counts as an error and
      // in digitsWithoutInk.
      const int value = cell.showsInk ? net.runWithCVImage(cell.pixels) : 0;
      figures.digitsWithoutInk += !cell.showsInk && photo.digits[c] != 0;
      if (value == photo.digits[c]) {
        ++right;
      } else {
        errors += " r" + std::to_string(cell.row) + "c" + std::to_string(cell.column) + ":" +
                  std::to_string(photo.digits[c]) + "->" + std::to_string(value);
      }
    }
    figures.cells += 81;
    figures.cellsRight += right;
    figures.grids += 1;
    figures.gridsRight += right == 81;
    if (misses == Misses::Listed && right != 81)
      std::printf("  %s: %d/81 right;%s\n", photo.name.c_str(), right, errors.c_str());
  }
  return figures;
}

// Moves every bias up by half a table step, so that the lookup's rounding down
// becomes rounding to the nearest step on average.
Parameters withLookupShift(Parameters parameters) {
  using recognition::WeightTable;
  // With a step of 0.01 the shift is 0.005: a sum of 0.238 would be rounded down to 0.23, but
  // 0.243 gives 0.24, the nearest step. It must be applied once; run therefore keeps the plain
  // parameters and passes shifted copies to the measurements.
  for (WeightTable bias : {WeightTable::B1, WeightTable::B2, WeightTable::B3, WeightTable::B4}) {
    const int offset = recognition::weightTableOffset(bias);
    const int count = recognition::kWeightTableSizes[static_cast<int>(bias)].values;
    for (int i = 0; i < count; ++i) parameters[offset + i] += 0.005f;
  }
  return parameters;
}

// Runs the whole training: fonts and their split, synthetic cells, photo cells, first phase,
// fine-tuning, measurement and writing. Returns 1 when there are too few fonts or the output
// cannot be written, otherwise 0.
int run(const Options& options) {
  const std::vector<DigitFont> fonts = loadDigitFonts();
  std::vector<std::string> families;
  for (const DigitFont& font : fonts) families.push_back(font.family);
  std::sort(families.begin(), families.end());
  // Removes neighbouring duplicates, hence the sort before it.
  families.erase(std::unique(families.begin(), families.end()), families.end());
  if (families.size() < 2) {
    std::fprintf(stderr,
                 "train-digits: too few fonts found; run `bash scripts/install-deps --train`\n");
    return 1;
  }
  // The split goes by family, not by face, so a bold cut of a training family cannot slip into
  // validation. Since it follows the sorted list, installing another font family can shift it.
  std::vector<std::string> trainingFamilies, heldOutFamilies;
  for (size_t i = 0; i < families.size(); ++i) {
    (i % kHeldOutFamilyEvery == kHeldOutFamilyEvery - 1 ? heldOutFamilies : trainingFamilies)
        .push_back(families[i]);
  }
  std::printf("fonts: %zu faces in %zu families, %zu families held out:", fonts.size(),
              families.size(), heldOutFamilies.size());
  for (const std::string& family : heldOutFamilies) std::printf(" '%s'", family.c_str());
  std::printf("\n");

  // With the default of 24000 grids a quick run makes 1200 and validates on 100; a full run
  // validates on 2000.
  const int grids = options.quick ? options.grids / 20 : options.grids;
  const int validationGrids = std::max(50, grids / 12);
  Samples synthetic = syntheticSamples(trainingFamilies, options.seed, 0, grids);
  // The high first number keeps validation grids away from the training numbers that start at 0,
  // although both use the same seed.
  Samples syntheticValidation =
      syntheticSamples(heldOutFamilies, options.seed, 1u << 30, validationGrids);
  // One black cell for every 200 others, so 100000 cells gain 500.
  addBlackCells(static_cast<int>(synthetic.size() / 200), synthetic);
  addBlackCells(20, syntheticValidation);
  std::array<int, kClasses> perLabel{};
  for (const Sample& s : synthetic) ++perLabel[s.label];
  std::printf(
      "synthetic: %zu training cells from %d grids, %zu validation cells from %d grids; per class:",
      synthetic.size(), grids, syntheticValidation.size(), validationGrids);
  for (int n : perLabel) std::printf(" %d", n);
  std::printf("\n");

  RealData real;
  bool haveReal = true;
  // Photos are optional: on an exception the run goes on with synthetic cells.
  try {
    real = realData(options.photos, options.seed);
  } catch (const std::exception& error) {
    haveReal = false;
    std::printf("real photos: none (%s); training on synthetic cells only\n", error.what());
  }
  if (haveReal) {
    std::printf(
        "real: %zu training cells from %d photos (%zu puzzles, %d variants each, and the grid "
        "finder's grid of %d); "
        "validation %zu photos (%zu puzzles)\n",
        real.training.size(), real.trainingPhotos, real.trainingPuzzles.size(), kRealVariants,
        real.gridFinderPhotos, real.validation.size(), real.validationPuzzles.size());
  }
  std::fflush(stdout);

  // The second argument of derivedSeed separates the random streams: 1 for grids, 2 for photo
  // jitter, 3 here, 4 and 6 for the shuffles, 5 for the mix. A new use needs a number of its own.
  Parameters parameters = initialParameters(derivedSeed(options.seed, 3, 0));
  std::vector<const Sample*> phase1;
  // The pointers refer into synthetic, which must not grow or move from here until training is
  // over.
  for (const Sample& s : synthetic) phase1.push_back(&s);
  const int epochs1 = options.quick ? 2 : 8;
  train(parameters, phase1, epochs1, 1e-3f, 3, derivedSeed(options.seed, 4, 0), "synthetic");
  // Measured on a shifted copy; training continues from the unshifted parameters.
  std::printf("after synthetic training: held-out fonts %.2f%% (lookup)\n",
              lookupAccuracy(withLookupShift(parameters), syntheticValidation, nullptr));

  if (haveReal && !real.training.empty()) {
    const PhotoFigures before =
        photoFigures(withLookupShift(parameters), real.validation, Misses::Quiet);
    std::printf("before fine-tuning: real validation cells %.2f%%, grids %d/%d\n",
                100.0 * before.cellsRight / before.cells, before.gridsRight, before.grids);
    std::vector<const Sample*> phase2;
    for (const Sample& s : real.training) phase2.push_back(&s);
    TrainingRandom pick(derivedSeed(options.seed, 5, 0));
    // Adds as many synthetic cells as there are real ones, drawn with repetition: 10000 real cells
    // give 20000 in total, so the printed fonts stay in the mix.
    for (size_t i = 0; i < real.training.size() && !synthetic.empty(); ++i) {
      phase2.push_back(
          &synthetic[static_cast<size_t>(pick.below(static_cast<int>(synthetic.size())))]);
    }
    const int epochs2 = options.quick ? 2 : 8;
    // Starts at less than a third of the first rate and halves every 2 epochs, so the photos
    // adjust what was learned rather than replace it.
    train(parameters, phase2, epochs2, 3e-4f, 2, derivedSeed(options.seed, 6, 0), "fine-tuning");
  }

  // The measurements from here on use these parameters unless stated, and they are the ones
  // written out.
  const Parameters shipped = withLookupShift(parameters);
  std::array<int, kClasses> wrong{};
  const double heldOut = lookupAccuracy(shipped, syntheticValidation, &wrong);
  std::printf(
      "held-out fonts: %.2f%% of %zu cells (lookup; %.2f%% without the bias shift); wrong per "
      "class:",
      heldOut, syntheticValidation.size(),
      lookupAccuracy(parameters, syntheticValidation, nullptr));
  for (int n : wrong) std::printf(" %d", n);
  std::printf("\n");
  std::vector<std::string> header = {
      "Trainer revision " + std::to_string(kTrainerRevision) + ", seed " +
          std::to_string(options.seed) + ".",
      "Synthetic: " + std::to_string(synthetic.size()) + " training cells from " +
          std::to_string(grids) + " grids in " + std::to_string(trainingFamilies.size()) +
          " font families; " + std::to_string(syntheticValidation.size()) +
          " validation cells in " + std::to_string(heldOutFamilies.size()) + " held-out families.",
  };
  // Reused for one header line after another; push_back copies the text into a string, and
  // snprintf cuts it at 255 characters.
  char line[256];
  if (haveReal) {
    const PhotoFigures figures = photoFigures(shipped, real.validation, Misses::Listed);
    std::snprintf(line, sizeof line,
                  "Real: %zu training cells from %d photos (%zu puzzles); validation %d photos "
                  "(%zu puzzles).",
                  real.training.size(), real.trainingPhotos, real.trainingPuzzles.size(),
                  figures.grids, real.validationPuzzles.size());
    header.push_back(line);
    std::snprintf(line, sizeof line,
                  "Accuracy (table lookup): held-out fonts %.2f%%; validation photos with true "
                  "corners %.2f%% of cells, %d of %d grids wholly right.",
                  heldOut, 100.0 * figures.cellsRight / std::max(1, figures.cells),
                  figures.gridsRight, figures.grids);
    header.push_back(line);
    std::printf(
        "real validation: %.2f%% of %d cells right, %d of %d grids wholly right; %d digits show no "
        "ink\n",
        100.0 * figures.cellsRight / std::max(1, figures.cells), figures.cells, figures.gridsRight,
        figures.grids, figures.digitsWithoutInk);
    std::printf("with the grid finder's grids:\n");
    // The same photos again, now along the grid finder's own corners; the difference from the
    // figures above shows what its errors cost.
    const PhotoFigures found =
        photoFigures(shipped, real.validation, Misses::Listed, Grids::ByGridFinder);
    std::printf(
        "real validation by the grid finder: grid found in %d of %zu, %.2f%% of %d cells right, %d "
        "grids wholly right; "
        "%d digits show no ink\n",
        found.grids, real.validation.size(), 100.0 * found.cellsRight / std::max(1, found.cells),
        found.cells, found.gridsRight, found.digitsWithoutInk);
    std::snprintf(line, sizeof line,
                  "With the grid finder: grid found in %d of %zu validation photos, %.2f%% of "
                  "their cells right, %d grids wholly right.",
                  found.grids, real.validation.size(),
                  100.0 * found.cellsRight / std::max(1, found.cells), found.gridsRight);
    header.push_back(line);
  } else {
    std::snprintf(line, sizeof line,
                  "Accuracy (table lookup): held-out fonts %.2f%%; no real photos.", heldOut);
    header.push_back(line);
  }
  // The header lines go into the generated source together with the tables.
  if (!writeWeightsSource(options.output, shipped, header)) {
    std::fprintf(stderr, "train-digits: cannot write %s\n", options.output.c_str());
    return 1;
  }
  std::printf("wrote %s (checksum 0x%016" PRIx64 ")\n", options.output.c_str(),
              recognition::computeWeightsChecksum(weightTables(shipped)));
  return 0;
}

}  // namespace
}  // namespace training

int main(int argc, char** argv) {
  // Lets the trainer run without a display. It has to be set before the application object exists,
  // and a value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Shows Qt just the program name, so it cannot take any of the trainer's options.
  // QGuiApplication keeps a reference to this variable, which therefore has to live as long as it
  // does.
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  cv::setNumThreads(1);                             // the trainer's own threads are the parallelism
  platform::setLogSink([](const std::string&) {});  // the grid finder's step lines
  training::Options options;
  // An option with a value consumes the next argument too; as the last argument, without its
  // value, it ends in the usage message.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--photos" && hasValue) {
      options.photos = argv[++i];
    } else if (argument == "--output" && hasValue) {
      options.output = argv[++i];
    } else if (argument == "--seed" && hasValue) {
      // Text that is not a number gives the seed 0.
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (argument == "--grids" && hasValue) {
      // Text that is not a number gives 0, which is raised to 1.
      options.grids = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--quick") {
      options.quick = true;
    } else {
      std::fprintf(
          stderr,
          "usage: train-digits [--photos DIR] [--output FILE] [--seed N] [--grids N] [--quick]\n");
      // Distinguishes a wrong command line from a failed run, which returns 1.
      return 2;
    }
  }
  return training::run(options);
}
