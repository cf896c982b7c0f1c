/*
 * Checks the engine's Sobel and Canny primitives against OpenCV, which serves as an exact oracle.
 * `synthetic` builds the test scenes from a per-pixel function: noisy discs, wavy ramps at several
 * angles and slopes, and a random plane. `viewOf` wraps an OpenCV matrix as a PlaneView over its
 * own rows, and `ourSobel` runs `sobelDerivatives` with scratch from `sobelBufferSize`. The Sobel
 * test compares both derivatives with `cv::Sobel` under replicated borders, tiny planes included.
 * The Canny test feeds the same derivatives to both Canny implementations and demands identical
 * edge maps.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "primitives/Canny.h"
#include "primitives/Sobel.h"
#include "primitives/WorkBuffer.h"
#include "support/StagePlanes.h"

namespace ov {
namespace {

using test::TestPlane;

template <class T>
PlaneView<T> viewOf(cv::Mat& m)
{
    // The stride is the matrix's row step in bytes, so the view follows any row padding OpenCV
    // uses; the view points into the matrix's data, so the matrix must outlive it.
    return {m.ptr<T>(0), static_cast<ptrdiff_t>(m.step[0]), m.cols, m.rows};
}

cv::Mat synthetic(int w, int h, const std::function<double(int, int)>& f)
{
    // Values from f are saturated into 0..255, so a disc's 190 plus noise of 70 stores 255 and a
    // ramp going below zero stores 0.
    cv::Mat m(h, w, CV_8U);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.at<uint8_t>(y, x) = cv::saturate_cast<uint8_t>(f(x, y));
    return m;
}

cv::Mat randomPlane(int w, int h, unsigned seed, int top = 255)
{
    // A fixed seed makes each plane reproducible; the lambda captures the engine and distribution
    // by reference and draws one value per pixel in row order, from 0 to top inclusive.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(0, top);
    return synthetic(w, h, [&](int, int) { return sample(random); });
}

// Discs of several radii on a noisy background, and ramps at several angles and steepnesses.
struct Scene {
    std::string name;
    cv::Mat plane;
};

std::vector<Scene> scenes()
{
    std::vector<Scene> out;
    for (double radius : {3.5, 9.0, 20.3}) {
        // The seed is the truncated ten-fold radius, e.g. 90 for radius 9.0, so each disc gets
        // different but reproducible noise.
        std::mt19937 random(static_cast<unsigned>(radius * 10));
        std::normal_distribution<double> noise(0.0, 6.0);
        out.push_back({"disc " + std::to_string(radius), synthetic(97, 83, [&](int x, int y) {
                           // The centre lies between pixels so the disc's edge cuts the grid at
                           // varied offsets; d < radius picks the bright inside (190) or the dark
                           // outside (60).
                           const double d = std::hypot(x - 48.3, y - 40.7);
                           return (d < radius ? 190.0 : 60.0) + noise(random);
                       })});
    }
    for (double angle : {0.0, 0.4, 0.785398, 1.3, 2.5}) {
        for (double slope : {0.7, 3.0, 12.0}) {
            out.push_back(
                {"ramp " + std::to_string(angle) + " " + std::to_string(slope), synthetic(80, 64, [&](int x, int y) {
                     // t is the signed distance from the centre (40, 32) along the direction angle
                     // (in radians); slope times t plus a sine ripple in x*y gives gradients of
                     // varying strength, e.g. slope 12 reaches saturation roughly ten pixels from
                     // the centre.
                     const double t = (x - 40) * std::cos(angle) + (y - 32) * std::sin(angle);
                     return 128.0 + slope * t + 40.0 * std::sin(0.21 * x * y / 10.0);
                 })});
        }
    }
    out.push_back({"random", randomPlane(61, 47, 9)});
    return out;
}

void ourSobel(cv::Mat& src, int maskSize, cv::Mat& dx, cv::Mat& dy)
{
    // Both derivatives are 16-bit signed, the same depth asked of cv::Sobel below, so compare
    // works element by element.
    dx.create(src.size(), CV_16S);
    dy.create(src.size(), CV_16S);
    // The scratch size comes from the primitive's own sizing function for this row width and mask
    // size.
    WorkBuffer work(sobelBufferSize(src.cols, maskSize));
    sobelDerivatives(viewOf<uint8_t>(src), viewOf<int16_t>(dx), viewOf<int16_t>(dy), maskSize, work.bytes());
}

int differingPixels(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat diff;
    // CMP_NE yields a nonzero value where elements differ, so the count is the number of
    // mismatched pixels and 0 means identical.
    cv::compare(a, b, diff, cv::CMP_NE);
    return cv::countNonZero(diff);
}

TEST(SobelOracle, EqualsOpenCvWithReplicatedBorder)
{
    std::vector<Scene> all = scenes();
    // Degenerate sizes, down to one pixel and thinner than a 5x5 mask, exercise the replicated
    // border where most neighbours are border copies; each plane's seed is its area.
    for (cv::Size size :
         {cv::Size(1, 1), cv::Size(1, 7), cv::Size(7, 1), cv::Size(2, 3), cv::Size(4, 4), cv::Size(5, 9)})
        all.push_back({"small " + std::to_string(size.width) + "x" + std::to_string(size.height),
                       randomPlane(size.width, size.height, static_cast<unsigned>(size.area()))});
    for (Scene& scene : all)
        for (int maskSize : {3, 5}) {
            cv::Mat dx, dy, cvDx, cvDy;
            ourSobel(scene.plane, maskSize, dx, dy);
            // Scale 1, delta 0 and BORDER_REPLICATE fix the oracle's convention, which the engine
            // must match pixel for pixel.
            cv::Sobel(scene.plane, cvDx, CV_16S, 1, 0, maskSize, 1, 0, cv::BORDER_REPLICATE);
            cv::Sobel(scene.plane, cvDy, CV_16S, 0, 1, maskSize, 1, 0, cv::BORDER_REPLICATE);
            EXPECT_EQ(differingPixels(dx, cvDx), 0) << scene.name << " mask " << maskSize;
            EXPECT_EQ(differingPixels(dy, cvDy), 0) << scene.name << " mask " << maskSize;
        }
}

// Our Canny on our derivatives, against OpenCV's Canny on the same derivatives with the L1 norm.
// Tolerance: none; both must mark exactly the same pixels.
TEST(CannyOracle, EqualsOpenCvOnDiscsAndRamps)
{
    // Pins OpenCV to one thread for the rest of the process, so its Canny is not split into
    // parallel row bands.
    cv::setNumThreads(1);
    int lines = 0;
    for (Scene& scene : scenes())
        for (int maskSize : {3, 5})
            for (int weakEdgeLevel : {0, 5, 20, 60}) {
                // Thresholds scale with the mask, e.g. mask 5 and weak level 20 give low = 21 * 32
                // = 672 and high = 1344.
                const int gain = maskSize == 5 ? 32 : 4;
                const float low = static_cast<float>(weakEdgeLevel + 1) * static_cast<float>(gain);
                cv::Mat dx, dy;
                ourSobel(scene.plane, maskSize, dx, dy);
                // Filled with 77 so any pixel canny leaves unwritten shows up, both as a
                // difference from OpenCV and in the 0-or-255 check below.
                cv::Mat edges(scene.plane.size(), CV_8U, cv::Scalar(77));
                // Canny's scratch depends on both dimensions, unlike Sobel's, which takes only the
                // width and mask.
                WorkBuffer work(cannyBufferSize(edges.cols, edges.rows));
                canny(viewOf<const int16_t>(dx), viewOf<const int16_t>(dy), viewOf<uint8_t>(edges), low, 2 * low,
                      work.bytes());
                cv::Mat expected;
                // false selects the L1 gradient norm |dx| + |dy| for OpenCV.
                cv::Canny(dx, dy, expected, low, 2 * low, false);
                EXPECT_EQ(differingPixels(edges, expected), 0)
                    << scene.name << " mask " << maskSize << " weak " << weakEdgeLevel;
                // Sums OpenCV's edge pixels over all cases so the final check shows the maps
                // compared were not empty.
                lines += cv::countNonZero(expected);
                // Besides agreeing with OpenCV, every output pixel must be 0 or 255; ASSERT stops
                // this test at the first other value.
                for (int y = 0; y < edges.rows; ++y)
                    for (int x = 0; x < edges.cols; ++x)
                        ASSERT_TRUE(edges.at<uint8_t>(y, x) == 0 || edges.at<uint8_t>(y, x) == 255);
            }
    EXPECT_GT(lines, 1000);  // the scenes do have lines to compare
}

}  // namespace
}  // namespace ov
