/*
 * Keeps the one ContainerNews object, built on first use.
 */
#include "core/editor/ContainerNews.h"

namespace brivex {

ContainerNews &ContainerNews::instance() {
    static ContainerNews news;
    return news;
}

} // namespace brivex
