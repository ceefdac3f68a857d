/*
 * Holds the tour's position and its one ending. Step changes come back from the view through
 * showPage. Skip, next on the last step and the call to action go through _complete, which stores
 * the completed flag before calling close. close hands the result to the completion and marks the
 * tour closed. The destructor also completes any set completion with an empty value.
 */
#include "features/tutorial/owner_tutorial_flow_state.h"

#include "core/services/tutorial_service.h"

#include <QDebug>
#include <QPointer>

namespace tutorial {

OwnerTutorialFlowState::OwnerTutorialFlowState(QObject* parent) : QObject(parent), steps_(_buildSteps())
{
    // stepViews_ is built once from steps_ and served as a constant property, so the steps must
    // not change after construction.
    for (const OwnerTutorialStepData& step : steps_)
        stepViews_.append(toVariant(step));
}

OwnerTutorialFlowState::~OwnerTutorialFlowState()
{
    // Taken down with its window: whoever waits hears that nothing was chosen.
    if (completion_)
        completion_->complete(QVariant());
}

QString OwnerTutorialFlowState::nextLabel() const
{
    return isLastStep() ? QStringLiteral("Finish tour") : QStringLiteral("Next spotlight");
}

void OwnerTutorialFlowState::showPage(int index)
{
    if (index < 0 || index >= stepCount())
        return;
    const bool stepChanged = index != currentStep_;
    currentStep_ = index;
    // Any page report, even one for the same page, resets the selection to the first highlight.
    if (selectedHighlight_ != 0) {
        selectedHighlight_ = 0;
        emit selectedHighlightChanged();
    }
    if (stepChanged)
        emit currentStepChanged();
}

void OwnerTutorialFlowState::selectHighlight(int index)
{
    // Bounds are checked against the current step's highlight list; selecting the highlight
    // already selected emits nothing.
    if (index < 0 || index >= steps_.at(currentStep_).highlights.size() || index == selectedHighlight_)
        return;
    selectedHighlight_ = index;
    emit selectedHighlightChanged();
}

void OwnerTutorialFlowState::skip() { _complete(std::nullopt); }

void OwnerTutorialFlowState::next()
{
    if (isLastStep())
        _complete(std::nullopt);
    else
        emit animateToPage(currentStep_ + 1);
}

void OwnerTutorialFlowState::callToAction() { _complete(steps_.at(currentStep_).action); }

void OwnerTutorialFlowState::leave() { close(std::nullopt); }

QCoro::Task<> OwnerTutorialFlowState::_complete(std::optional<OwnerTutorialAction> action)
{
    // completing_ blocks a second press while the flag is being stored, and closed_ blocks any
    // press after the tour has ended.
    if (completing_ || closed_)
        co_return;
    completing_ = true;
    QPointer<OwnerTutorialFlowState> self(this);
    try {
        QCoro::Task<> storing = core::TutorialService::setOwnerTutorialCompleted(true);
        co_await std::move(storing);
    } catch (const std::exception& error) {
        // The tour stays open; the user may try again.
        qWarning() << "Could not store the tutorial as completed:" << error.what();
        if (self)
            self->completing_ = false;
        co_return;
    }
    // The tour may be destroyed during the store; members are touched only while it exists.
    if (!self)
        co_return;
    completing_ = false;
    close(action);
}

void OwnerTutorialFlowState::close(std::optional<OwnerTutorialAction> action)
{
    // Runs at most once, so the completion gets one result from here and closedChanged fires once.
    if (closed_)
        return;
    closed_ = true;
    if (completion_)
        completion_->complete(toResult(action));
    emit closedChanged();
}

} // namespace tutorial

#include "moc_owner_tutorial_flow_state.cpp"
