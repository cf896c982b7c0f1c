// The sizes of one preview computation: the region shown, the decimation actually used, the
// engine's input and output size and row stride, and the factor that enlarges the output back to
// the region.
#pragma once

struct PreviewGeometry {
    int width = 0;       // w: the region's width, at most the image's
    int height = 0;      // h
    int dec = 1;         // every dec-th pixel: the requested decimation, at least 1, at most w and h
    int outWidth = 0;    // ow = w div dec
    int outHeight = 0;   // oh = h div dec
    int rowBytes = 0;    // the smallest multiple of 16 above the row's bytes
    float scale = 1.0f;  // min(w / ow, h / oh) in single precision

    bool empty() const { return width <= 0 || height <= 0; }
};

// A decimation larger than the region would leave no pixel to compute: it is lowered to the
// region's smaller side. pixelType is the image's (PS_RGB8 or PS_RGB16).
PreviewGeometry previewGeometry(int regionWidth, int regionHeight, int imageWidth, int imageHeight, int dec,
                                int pixelType);
