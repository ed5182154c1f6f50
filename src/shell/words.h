// The bilingual word table: every text the program shows is one
// pair of an English and a Russian wording, picked by LanguageIndex at the
// moment it is shown. Pure data and logic: no widgets.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace vellory {

// One text in both languages: entry 0 English, entry 1 Russian, UTF-8.
struct WordPair {
  const char* text[2];
};

// The 137 pairs of the table, in declaration order: X(identifier, English, Russian).
// Leading and trailing blanks are part of the texts (wOn, wClubMembers);
// wHasInvalidAttributes holds a line feed followed by a carriage return.
// Some English texts occur twice with different uses or Russian wordings
// (Nick, City, Sex, Played games, You get): each occurrence is its own pair.
// clang-format off
#define VELLORY_WORD_TABLE(X) \
  X(wGameTitle, "VELLORY", "ВЕЛРИ") \
  X(wProductName, "Vellory", "Велри") \
  X(wNewGame, "New Game", "Новая игра") \
  X(wChampions, "Champions", "Чемпионы") \
  X(wOptions, "Options", "Настройки") \
  X(wAbout, "About", "О программе") \
  X(wHelp, "Help", "Помощь") \
  X(wCongratulations, "Congratulations!", "Поздравляем!") \
  X(wEnterYourName, "Enter Your name:", "Введите Ваше имя:") \
  X(wIncognito, "Incognito", "Инкогнито") \
  X(wLastResult, "Last result:", "Последний результат:") \
  X(wGoodResult, "Good result!", "Хороший результат!") \
  X(wYouGetCartridges, "You get", "Вы получаете") \
  X(wOrdinaryCartridges, "Ordinary cartridges", "Обычные патроны") \
  X(wTeflonCartridges, "Teflon cartridges", "Тефлоновые патроны") \
  X(wPenetratingCartridges, "Penetrating cartridges", "Проникающие патроны") \
  X(wSuperCartridges, "Super cartridges", "Супер патроны") \
  X(wAddCommentWhenPaying, "Add a comment when you pay, simply by inserting it from the clipboard!", "Добавьте при оплате комментарий, просто вставив его из буфера обмена!") \
  X(wThanksToAuthors, "The program has been used by many graphics and sound fragments. Many thanks to their authors.", "В  программе  было  использовано много графических и звуковых фрагментов. Большое спасибо их авторам.") \
  X(wSpecialThanks, "Special thanks to:", "Отдельное спасибо:") \
  X(wOfficialSite, "Official site:", "Официальный сайт:") \
  X(wEMail, "E-Mail:", "Электронная почта:") \
  X(wProgrammingPhp, "Programming php:", "Программирование php:") \
  X(wLanguage, "Language", "Язык") \
  X(wEnglish, "English", "Английский") \
  X(wRussian, "Russian", "Русский") \
  X(wCantWriteFile, "Can`t write file!", "Не могу записать файл!") \
  X(wCantFindFile, "Can`t find file", "Не могу найти файл") \
  X(wInvalidFile, "Invalid file", "Неверный файл") \
  X(wFile, "File", "Файл") \
  X(wHasInvalidAttributes, "has invalid attributes!\n\rThe work of the programm would be incorrect!", "имеет неверные атрибуты!\n\rРабота программы будет некорректной!") \
  X(wTournamentUnavailable, "World Top Ten Tournament is temporarily unavailable", "Турнир World Top Ten временно недоступен!") \
  X(wAllGames, "All games:", "Всего игр:") \
  X(wUnableToWriteResult, "Unable to write the result of the game!", "Не удалось записать результат игры!") \
  X(wYourScore, "Your score:", "Ваш счёт:") \
  X(wYourPlace, "Your place:", "Ваше место:") \
  X(wOn, " on ", " на ") \
  X(wDownload, "Download", "Скачать") \
  X(wApkUnavailable, "in Apk are temporarily unavailable!", "в формате Apk временно недоступны!") \
  X(wGooglePlayUnavailable, "Google Play are temporarily unavailable!", "Google Play временно недоступны!") \
  X(wTourNick, "Nick", "Ник") \
  X(wTourCountry, "Country:", "Страна:") \
  X(wTourCity, "City", "Город") \
  X(wTourSex, "Sex", "Пол") \
  X(wEurope, "Europe", "Европа") \
  X(wAsia, "Asia", "Азия") \
  X(wNorthAmerica, "North America", "Северная Америка") \
  X(wSouthAmerica, "South America", "Южная Америка") \
  X(wOceania, "Oceania", "Океания") \
  X(wAfrica, "Africa", "Африка") \
  X(wMale, "Male", "Мужской") \
  X(wFemale, "Female", "Женский") \
  X(wSend, "Send", "Отправить") \
  X(wClose, "Close", "Закрыть") \
  X(wStatistics, "Statistics", "Статистика") \
  X(wNumberOfStarts, "Number of starts", "Число запусков") \
  X(wNumberOfUniqueStarts, "Number of unique starts", "Число уникальных запусков") \
  X(wLikes, "Likes", "Лайки") \
  X(wLastLike, "Last Like", "Последний Лайк") \
  X(wStatPlayedGames, "Played games", "Сыгранных игр") \
  X(wStatPlayedGoodGames, "Played games with good score", "Сыгранных игр с хорошим счётом") \
  X(wStatisticSinceVersion, "This statistic is maintained since version 2.0", "Эта статистика ведется начиная с версии 2.0") \
  X(wILikeThisGame, "I like this game!", "Мне нравится эта игра!") \
  X(wCouldNotConnect, "Could not connect to server!", "Не удалось установить связь с сервером!") \
  X(wRepeat, "Repeat?", "Повторить?") \
  X(wRatedGameArmed, "There is a game on the rating!", "Идет игра на рейтинг!") \
  X(wGameNotRated, "The game is not on the rating!", "Игра не на рейтинг!") \
  X(wNotLoggedIn, "You are not logged in to your account!", "Вы не вошли в свой аккаунт!") \
  X(wLoggedIn, "You are logged in to your account!", "Вы вошли в свой аккаунт!") \
  X(wClubTitle, "CLUB \"ZANDOR GAMES\"", "КЛУБ \"ЗАНДОР ИГР\"") \
  X(wMyAccount, "My account", "Мой аккаунт") \
  X(wMyResults, "My results", "Мои результаты") \
  X(wLoginToAccount, "Login to account", "Войти в аккаунт") \
  X(wSignOut, "Sign out", "Выйти из аккаунта") \
  X(wAccountInformation, "Your account information", "Информация о Вашем аккаунте") \
  X(wAccountNick, "Nick", "Ник") \
  X(wPassword, "Password", "Пароль") \
  X(wAccountCountry, "Country", "Страна") \
  X(wAccountCity, "City", "Город") \
  X(wAccountSex, "Sex", "Пол") \
  X(wRegistration, "Registration", "Регистрация") \
  X(wHidePassword, "Hide password", "Скрыть пароль") \
  X(wPlayGlobalRating, "Play global rating", "Играть на глобальный рейтинг") \
  X(wClubMembers, "Club members: ", "Членов клуба: ") \
  X(wAccountCreated, "Your account has been successfully created!", "Ваш аккаунт успешно создан!") \
  X(wNickTaken, "The club already has a player with the same Nick!", "В клубе уже есть игрок с таким же Ником!") \
  X(wCouldNotCreateAccount, "Could not create account!", "Не удалось создать аккаунт!") \
  X(wLoginFailed, "Login failed!", "Не удалось войти в аккаунт!") \
  X(wInformationAboutGames, "Information about your games", "Информация о Ваших играх") \
  X(wGame, "Game", "Игра") \
  X(wPlayer, "Player", "Игрок") \
  X(wRating, "Rating", "Рейтинг") \
  X(wPlace, "Place", "Место") \
  X(wResultsPlayedGames, "Played games", "Сыграно конов") \
  X(wMyBestScore, "My best score", "Мой лучший результат") \
  X(wTopTenBestRated, "Top 10 best rated players", "Top 10 лучших игроков по рейтингу") \
  X(wCreateAccount, "Create an account", "Создать аккаунт") \
  X(wSave, "Save", "Сохранить") \
  X(wDelete, "Delete", "Удалить") \
  X(wQuzs, "Quzs", "Квузов") \
  X(wTransfer, "Transfer", "Перевод") \
  X(wRefill, "Refill", "Пополнение счёта") \
  X(wPaymentCreditedWithin24h, "In case of payment, Quzs will be credited to the account within 24 hours.", "В случае оплаты Квузы поступят на счет в течение суток.") \
  X(wReallyTransferTo, "Do you really want to transfer to a club member", "Вы действительно хотите перевести члену клуба") \
  X(wTransferSuccessful, "Transfer is successful!", "Перевод успешен!") \
  X(wNotEnoughQuzs, "You do not have enough Quzs to transfer!", "У Вас недостаточно Квузов для перевода!") \
  X(wEmptyTransfer, "I can not make an empty transfer!", "Не могу совершить пустой перевод!") \
  X(wNoSuchMember, "There is no club member with that nick!", "Не существует члена клуба с таким ником!") \
  X(wYouEarned, "You get", "Вы заработали") \
  X(wAddQuzs, "Add Quzs to Your account", "Пополнить свой счёт") \
  X(wTransferQuzs, "Transfer Quzs", "Перевести Квузы") \
  X(wTransferAmount, "Transfer amount", "Сумма перевода") \
  X(wTransferRecipientNick, "Nick of the club member you want to transfer to", "Ник члена клуба, которому Вы хотите совершить перевод") \
  X(wAboutMe, "About me", "Обо мне") \
  X(wTheChairman, "The chairman", "Председатель") \
  X(wRefresh, "Refresh", "Обновить") \
  X(wCopiedToClipboard, "Copied to clipboard!", "Скопировано в буфер обмена!") \
  X(wClubChairmanOfGame, "Chairman of the club \"ZANDOR OF GAMES\" on the game", "Председатель клуба \"ЗАНДОР ИГР\" по игре") \
  X(wYourName, "Your name", "Ваше имя") \
  X(wYourLastName, "Your last name", "Ваша Фамилия") \
  X(wBriefInformation, "Brief information about you", "Краткая информация о Вас") \
  X(wYourPhone, "Your phone number", "Ваш телефон") \
  X(wYourEMail, "Your e-mail", "Ваш E-Mail") \
  X(wYourWebSite, "Your web site", "Ваш Web Site") \
  X(wYourSkype, "Your skype", "Ваш Skype") \
  X(wYourOK, "Your OK", "Ваш страничка в одноклассниках") \
  X(wYourVK, "Your VK", "Ваш страничка в контакте") \
  X(wYourTelegram, "Your Telegram", "Ваш Telegram") \
  X(wYourFacebook, "Your Facebook", "Ваш страничка в FaceBook`е") \
  X(wYourTwitter, "Your Twitter", "Ваш Twitter") \
  X(wYourInstagram, "Your Instagramm", "Ваш Instagramm") \
  X(wYourYouTube, "Your YouTube", "Ваш канал на YouTube") \
  X(wPhotoFormat, "The photo must be in jpg format 200x250 pixels in size!", "Фотография должна быть в формате jpg размером 200x250 пикселей!") \
  X(wPhotoUploadFailed, "Failed to upload photo to server!", "Не удалось загрузить фото на сервер!") \
  X(wInformationVisible, "This information may be visible to other club members.", "Эта информация может быть видна другим членам клуба") \
  X(wUpdateInfo, "Update info", "Обновить информацию") \
  X(wRefreshPhoto, "Refresh photo", "Обновить фото")

// The two pairs outside the table: the release date (menu screen)
// and the author's credit line (about box).
#define VELLORY_WORD_EXTRAS(X) \
  X(wReleaseDate, "9 May, 2020", "9 Мая, 2020") \
  X(wAuthorCredit, "Made by the Vellory team", "Сделано командой Велри")
// clang-format on

#define VELLORY_DECLARE_WORD(id, en, ru) inline constexpr WordPair id{{en, ru}};
VELLORY_WORD_TABLE(VELLORY_DECLARE_WORD)
VELLORY_WORD_EXTRAS(VELLORY_DECLARE_WORD)
#undef VELLORY_DECLARE_WORD

// The table's pairs in declaration order (137), and the two extra pairs.
std::span<const WordPair* const> WordTable();
std::span<const WordPair* const> ExtraWords();

// Program-wide state of the word table; tests reset it with Words() = {}.
struct WordsState {
  // 0 English, 1 Russian; set from the settings file at start-up.
  uint8_t LanguageIndex = 0;
};
WordsState& Words();

// The entry of the pair for the current LanguageIndex (English for any value
// other than 1, which never occurs).
QString Text(const WordPair& pair);

// The language toggle's step of the index: one up, and 0 again at 2 or more.
constexpr uint8_t NextLanguageIndex(uint8_t index) {
  return index + 1 >= 2 ? 0 : static_cast<uint8_t>(index + 1);
}

// Applies that step to Words().LanguageIndex and returns the new index. The
// click sound and ApplyLanguage belong to the caller (the options window).
uint8_t ToggleLanguageIndex();

}  // namespace vellory
