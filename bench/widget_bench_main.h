#pragma once
// BENCHMARK_MAIN for benchmarks that build widgets: the runs happen inside an application on the
// offscreen platform unless another one is asked for.

#include <benchmark/benchmark.h>

#include <QApplication>

#define POS_WIDGET_BENCHMARK_MAIN()                                                              \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    benchmark::Initialize(&argc, argv);                                                          \
    benchmark::RunSpecifiedBenchmarks();                                                         \
    benchmark::Shutdown();                                                                       \
    return 0;                                                                                    \
  }
