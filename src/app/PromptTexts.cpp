#include "app/PromptTexts.h"

PromptTexts::PromptTexts()
{
    for (int i = 0; i < PromptTextCount; ++i)
        texts_[i] = QString::fromUtf8(PromptBuiltInTexts[i]);
}
