/*
 * Alternates an idle countdown with one run of an animation that subclasses supply through
 * readRelaxTime and buildAnimation.
 */
#include "actors/AnimatedWidget.h"

AnimatedWidget::AnimatedWidget(int floor, int position) : Widget(floor, position) {}

void AnimatedWidget::init(int depth) {
    Widget::init(depth);
    readRelaxTime();
    if (!animation) buildAnimation();  // built once, also for a widget that comes back
}

void AnimatedWidget::tick(uint32_t now) {
    if (!currentScenario) {
        // With a countdown of 3, two idle ticks pass and the third queues the animation.
        if (relaxCountdown-- == 1) {
            queueScenario(animation);
            relaxCountdown = relaxTicks;
        }
    }
    Widget::tick(now);
}

void AnimatedWidget::readRelaxTime() {}

void AnimatedWidget::buildAnimation() {}

void AnimatedWidget::aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) {
    Widget::aimAt(original, cellOf);
    // Until here the copied pointer still names the original's scenario.
    animation = counterpart(original, static_cast<const AnimatedWidget&>(original).animation);
}
