#pragma once
// A test with the settings loaded and the speech controller started on the machine's voices,
// as the file runs need them without a window.

#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "util/UtilsClass.h"

#include <gtest/gtest.h>

#include <memory>

class SpeechControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        tts = std::make_unique<TLectavoxTTS>();
        tts->Initialize(false);
        tts->LoadVoiceSettings();
    }

    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TLectavoxTTS> tts;
};
