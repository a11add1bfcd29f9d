#!/usr/bin/env python3
"""The game's localization tables, one dict per language; writes
assets/localization/localization_<language>.json. Keys are the interface's; every
language must carry every English key (tests check the shipped files)."""
import json
import os
import sys

T = {}

T["english"] = {
    "tap": "TAP TO START",
    "tap_and_hold": "TAP AND HOLD",
    "level": "LEVEL {0}",
    "best": "BEST: {0}",
    "cleared": "LEVEL {0} CLEARED",
    "percent_completed": "{0}% COMPLETED",
    "reward_text_format": "REWARD: {0}",
    "gdpr_title_text": "YOUR PRIVACY",
    "gdpr_upper_text": "We and our partners use data from your device to show ads and improve the game. You can withdraw your consent at any time in the settings.",
    "gdpr_accept": "I agree to the processing of my data",
    "gdpr_ok": "OK",
    "gdpr_privacy": "Privacy policy",
    "dev_title": "DEVELOPER",
    "dev_cohort": "Cohort",
    "dev_level": "Level",
    "dev_apply": "Apply",
    "dev_fps": "Frame rate",
    "dev_cohort_hint": "cohort name",
    "dev_level_hint": "level number",
    "ad_rewarded": "REWARDED VIDEO",
    "ad_interstitial": "INTERSTITIAL",
    "ad_close": "CLOSE",
    "ad_banner": "BANNER AD",
}

T["russian"] = {
    "tap": "НАЖМИ И ИГРАЙ",
    "tap_and_hold": "НАЖМИ И ДЕРЖИ",
    "level": "УРОВЕНЬ {0}",
    "best": "РЕКОРД: {0}",
    "cleared": "УРОВЕНЬ {0} ПРОЙДЕН",
    "percent_completed": "ПРОЙДЕНО {0}%",
    "reward_text_format": "НАГРАДА: {0}",
    "gdpr_title_text": "КОНФИДЕНЦИАЛЬНОСТЬ",
    "gdpr_upper_text": "Мы и наши партнёры используем данные вашего устройства, чтобы показывать рекламу и улучшать игру. Согласие можно отозвать в любой момент в настройках.",
    "gdpr_accept": "Я согласен на обработку моих данных",
    "gdpr_ok": "ОК",
    "gdpr_privacy": "Политика конфиденциальности",
    "dev_title": "РАЗРАБОТЧИК",
    "dev_cohort": "Когорта",
    "dev_level": "Уровень",
    "dev_apply": "Применить",
    "dev_fps": "Частота кадров",
    "dev_cohort_hint": "имя когорты",
    "dev_level_hint": "номер уровня",
    "ad_rewarded": "ВИДЕО ЗА НАГРАДУ",
    "ad_interstitial": "МЕЖСТРАНИЧНАЯ РЕКЛАМА",
    "ad_close": "ЗАКРЫТЬ",
    "ad_banner": "РЕКЛАМНЫЙ БАННЕР",
}

T["chinesesimplified"] = {
    "tap": "点击开始",
    "tap_and_hold": "按住",
    "level": "第 {0} 关",
    "best": "最高分：{0}",
    "cleared": "第 {0} 关已通过",
    "percent_completed": "已完成 {0}%",
    "reward_text_format": "奖励：{0}",
    "gdpr_title_text": "你的隐私",
    "gdpr_upper_text": "我们和我们的合作伙伴会使用你设备上的数据来展示广告并改进游戏。你可以随时在设置中撤回同意。",
    "gdpr_accept": "我同意处理我的数据",
    "gdpr_ok": "确定",
    "gdpr_privacy": "隐私政策",
    "dev_title": "开发者",
    "dev_cohort": "分组",
    "dev_level": "关卡",
    "dev_apply": "应用",
    "dev_fps": "帧率",
    "dev_cohort_hint": "分组名称",
    "dev_level_hint": "关卡编号",
    "ad_rewarded": "激励视频",
    "ad_interstitial": "插屏广告",
    "ad_close": "关闭",
    "ad_banner": "横幅广告",
}

T["chinesetraditional"] = {
    "tap": "點擊開始",
    "tap_and_hold": "按住",
    "level": "第 {0} 關",
    "best": "最高分：{0}",
    "cleared": "第 {0} 關已通過",
    "percent_completed": "已完成 {0}%",
    "reward_text_format": "獎勵：{0}",
    "gdpr_title_text": "你的隱私",
    "gdpr_upper_text": "我們和我們的合作夥伴會使用你裝置上的資料來顯示廣告並改善遊戲。你可以隨時在設定中撤回同意。",
    "gdpr_accept": "我同意處理我的資料",
    "gdpr_ok": "確定",
    "gdpr_privacy": "隱私權政策",
    "dev_title": "開發者",
    "dev_cohort": "分組",
    "dev_level": "關卡",
    "dev_apply": "套用",
    "dev_fps": "影格率",
    "dev_cohort_hint": "分組名稱",
    "dev_level_hint": "關卡編號",
    "ad_rewarded": "獎勵影片",
    "ad_interstitial": "插頁廣告",
    "ad_close": "關閉",
    "ad_banner": "橫幅廣告",
}

T["japanese"] = {
    "tap": "タップしてスタート",
    "tap_and_hold": "長押し",
    "level": "レベル {0}",
    "best": "ベスト：{0}",
    "cleared": "レベル {0} クリア",
    "percent_completed": "{0}% 完了",
    "reward_text_format": "報酬：{0}",
    "gdpr_title_text": "プライバシー",
    "gdpr_upper_text": "当社とパートナーは、広告の表示とゲームの改善のために端末のデータを使用します。同意は設定からいつでも取り消せます。",
    "gdpr_accept": "データの処理に同意します",
    "gdpr_ok": "OK",
    "gdpr_privacy": "プライバシーポリシー",
    "dev_title": "開発者",
    "dev_cohort": "コホート",
    "dev_level": "レベル",
    "dev_apply": "適用",
    "dev_fps": "フレームレート",
    "dev_cohort_hint": "コホート名",
    "dev_level_hint": "レベル番号",
    "ad_rewarded": "リワード動画",
    "ad_interstitial": "インタースティシャル",
    "ad_close": "閉じる",
    "ad_banner": "バナー広告",
}

T["german"] = {
    "tap": "TIPPEN & LOS",
    "tap_and_hold": "TIPPEN UND HALTEN",
    "level": "LEVEL {0}",
    "best": "BESTWERT: {0}",
    "cleared": "LEVEL {0} GESCHAFFT",
    "percent_completed": "{0}% ABGESCHLOSSEN",
    "reward_text_format": "BELOHNUNG: {0}",
    "gdpr_title_text": "DEINE PRIVATSPHÄRE",
    "gdpr_upper_text": "Wir und unsere Partner nutzen Daten deines Geräts, um Werbung zu zeigen und das Spiel zu verbessern. Du kannst deine Einwilligung jederzeit in den Einstellungen widerrufen.",
    "gdpr_accept": "Ich stimme der Verarbeitung meiner Daten zu",
    "gdpr_ok": "OK",
    "gdpr_privacy": "Datenschutzerklärung",
    "dev_title": "ENTWICKLER",
    "dev_cohort": "Kohorte",
    "dev_level": "Level",
    "dev_apply": "Übernehmen",
    "dev_fps": "Bildrate",
    "dev_cohort_hint": "Name der Kohorte",
    "dev_level_hint": "Levelnummer",
    "ad_rewarded": "BELOHNUNGSVIDEO",
    "ad_interstitial": "VOLLBILDWERBUNG",
    "ad_close": "SCHLIESSEN",
    "ad_banner": "WERBEBANNER",
}

T["french"] = {
    "tap": "TOUCHE POUR COMMENCER",
    "tap_and_hold": "TOUCHE ET MAINTIENS",
    "level": "NIVEAU {0}",
    "best": "RECORD : {0}",
    "cleared": "NIVEAU {0} RÉUSSI",
    "percent_completed": "{0} % TERMINÉ",
    "reward_text_format": "RÉCOMPENSE : {0}",
    "gdpr_title_text": "TA VIE PRIVÉE",
    "gdpr_upper_text": "Nos partenaires et nous utilisons les données de ton appareil pour afficher des publicités et améliorer le jeu. Tu peux retirer ton consentement à tout moment dans les réglages.",
    "gdpr_accept": "J'accepte le traitement de mes données",
    "gdpr_ok": "OK",
    "gdpr_privacy": "Politique de confidentialité",
    "dev_title": "DÉVELOPPEUR",
    "dev_cohort": "Cohorte",
    "dev_level": "Niveau",
    "dev_apply": "Appliquer",
    "dev_fps": "Images par seconde",
    "dev_cohort_hint": "nom de la cohorte",
    "dev_level_hint": "numéro du niveau",
    "ad_rewarded": "VIDÉO RÉCOMPENSÉE",
    "ad_interstitial": "INTERSTITIEL",
    "ad_close": "FERMER",
    "ad_banner": "BANNIÈRE",
}

T["spanish"] = {
    "tap": "TOCA PARA EMPEZAR",
    "tap_and_hold": "TOCA Y MANTÉN",
    "level": "NIVEL {0}",
    "best": "RÉCORD: {0}",
    "cleared": "NIVEL {0} SUPERADO",
    "percent_completed": "{0}% COMPLETADO",
    "reward_text_format": "RECOMPENSA: {0}",
    "gdpr_title_text": "TU PRIVACIDAD",
    "gdpr_upper_text": "Nosotros y nuestros socios usamos datos de tu dispositivo para mostrar anuncios y mejorar el juego. Puedes retirar tu consentimiento en cualquier momento en los ajustes.",
    "gdpr_accept": "Acepto el tratamiento de mis datos",
    "gdpr_ok": "ACEPTAR",
    "gdpr_privacy": "Política de privacidad",
    "dev_title": "DESARROLLADOR",
    "dev_cohort": "Cohorte",
    "dev_level": "Nivel",
    "dev_apply": "Aplicar",
    "dev_fps": "Fotogramas por segundo",
    "dev_cohort_hint": "nombre de la cohorte",
    "dev_level_hint": "número de nivel",
    "ad_rewarded": "VÍDEO CON RECOMPENSA",
    "ad_interstitial": "INTERSTICIAL",
    "ad_close": "CERRAR",
    "ad_banner": "BANNER",
}

T["portuguese"] = {
    "tap": "TOQUE PARA COMEÇAR",
    "tap_and_hold": "TOQUE E SEGURE",
    "level": "NÍVEL {0}",
    "best": "RECORDE: {0}",
    "cleared": "NÍVEL {0} CONCLUÍDO",
    "percent_completed": "{0}% CONCLUÍDO",
    "reward_text_format": "RECOMPENSA: {0}",
    "gdpr_title_text": "SUA PRIVACIDADE",
    "gdpr_upper_text": "Nós e nossos parceiros usamos dados do seu dispositivo para mostrar anúncios e melhorar o jogo. Você pode retirar seu consentimento a qualquer momento nas configurações.",
    "gdpr_accept": "Concordo com o tratamento dos meus dados",
    "gdpr_ok": "OK",
    "gdpr_privacy": "Política de privacidade",
    "dev_title": "DESENVOLVEDOR",
    "dev_cohort": "Coorte",
    "dev_level": "Nível",
    "dev_apply": "Aplicar",
    "dev_fps": "Taxa de quadros",
    "dev_cohort_hint": "nome da coorte",
    "dev_level_hint": "número do nível",
    "ad_rewarded": "VÍDEO PREMIADO",
    "ad_interstitial": "INTERSTICIAL",
    "ad_close": "FECHAR",
    "ad_banner": "BANNER",
}

# The main screen, the settings, the rating and error windows and the level-end screens.
GUI_KEYS = ["steer_hint", "restore", "privacy", "settings_title", "sound", "music", "vibration", "close",
            "rate_title", "rate_body", "rate_now", "later", "error_title", "error_body", "ok",
            "level_completed", "continue", "get_x3", "no_video", "no_thanks", "new_skin", "get_it",
            "level_failed", "retry", "please_wait"]
GUI = {
    "english": ["steer with your finger", "RESTORE", "PRIVACY", "SETTINGS", "SOUND", "MUSIC", "VIBRATION", "CLOSE",
                "ENJOYING PALVO?", "Tell us how you like it with a rating in the store.", "RATE NOW", "LATER",
                "OOPS!", "Something went wrong. Please try again later.", "OK",
                "LEVEL COMPLETED", "CONTINUE", "GET x3", "NO VIDEO RIGHT NOW", "NO, THANKS", "NEW SKIN!", "GET IT",
                "LEVEL FAILED", "RETRY", "PLEASE WAIT..."],
    "russian": ["управляй пальцем", "ВЕРНУТЬ", "КОНФИДЕНЦИАЛЬНОСТЬ", "НАСТРОЙКИ", "ЗВУК", "МУЗЫКА", "ВИБРАЦИЯ",
                "ЗАКРЫТЬ", "НРАВИТСЯ PALVO?", "Расскажите, как вам игра: поставьте оценку в магазине.", "ОЦЕНИТЬ",
                "ПОЗЖЕ", "УПС!", "Что-то пошло не так. Попробуйте позже.", "ОК",
                "УРОВЕНЬ ПРОЙДЕН", "ДАЛЕЕ", "ПОЛУЧИТЬ x3", "ВИДЕО ПОКА НЕТ", "НЕТ, СПАСИБО", "НОВЫЙ СКИН!", "ЗАБРАТЬ",
                "УРОВЕНЬ ПРОВАЛЕН", "ЕЩЁ РАЗ", "ПОДОЖДИТЕ..."],
    "chinesesimplified": ["用手指控制方向", "恢复购买", "隐私", "设置", "音效", "音乐", "振动", "关闭",
                          "喜欢 PALVO 吗？", "在商店里给我们评个分吧。", "去评分", "以后再说",
                          "哎呀！", "出了点问题，请稍后再试。", "确定",
                          "关卡完成", "继续", "获得 x3", "暂时没有视频", "不用了", "新皮肤！", "领取",
                          "关卡失败", "重试", "请稍候..."],
    "chinesetraditional": ["用手指控制方向", "恢復購買", "隱私", "設定", "音效", "音樂", "震動", "關閉",
                           "喜歡 PALVO 嗎？", "在商店裡給我們評個分吧。", "去評分", "以後再說",
                           "哎呀！", "出了點問題，請稍後再試。", "確定",
                           "關卡完成", "繼續", "獲得 x3", "暫時沒有影片", "不用了", "新造型！", "領取",
                           "關卡失敗", "重試", "請稍候..."],
    "japanese": ["指で操作しよう", "購入を復元", "プライバシー", "設定", "効果音", "音楽", "振動", "閉じる",
                 "PALVO は楽しい？", "ストアで評価して感想を教えてください。", "評価する", "あとで",
                 "おっと！", "問題が発生しました。しばらくしてからもう一度お試しください。", "OK",
                 "レベルクリア", "続ける", "3倍もらう", "今は動画がありません", "いいえ", "新しいスキン！", "もらう",
                 "レベル失敗", "リトライ", "お待ちください..."],
    "german": ["steuere mit dem Finger", "KÄUFE", "DATENSCHUTZ", "EINSTELLUNGEN", "TON", "MUSIK",
               "VIBRATION", "SCHLIESSEN", "GEFÄLLT DIR PALVO?", "Sag uns mit einer Bewertung im Store, wie es dir gefällt.",
               "JETZT BEWERTEN", "SPÄTER", "HOPPLA!", "Etwas ist schiefgelaufen. Bitte versuche es später noch einmal.", "OK",
               "LEVEL GESCHAFFT", "WEITER", "x3 HOLEN", "GERADE KEIN VIDEO", "NEIN, DANKE", "NEUER SKIN!", "HOLEN",
               "LEVEL VERLOREN", "NOCHMAL", "BITTE WARTEN..."],
    "french": ["dirige avec ton doigt", "RESTAURER", "CONFIDENTIALITÉ", "RÉGLAGES", "SON", "MUSIQUE", "VIBRATION",
               "FERMER", "TU AIMES PALVO ?", "Dis-nous ce que tu en penses avec une note dans la boutique.", "NOTER",
               "PLUS TARD", "OUPS !", "Un problème est survenu. Réessaie plus tard.", "OK",
               "NIVEAU TERMINÉ", "CONTINUER", "OBTENIR x3", "PAS DE VIDÉO POUR L'INSTANT", "NON MERCI", "NOUVEAU SKIN !",
               "LE PRENDRE", "NIVEAU ÉCHOUÉ", "RÉESSAYER", "PATIENTE..."],
    "spanish": ["dirige con el dedo", "RESTAURAR", "PRIVACIDAD", "AJUSTES", "SONIDO", "MÚSICA", "VIBRACIÓN",
                "CERRAR", "¿TE GUSTA PALVO?", "Cuéntanos qué te parece con una valoración en la tienda.", "VALORAR",
                "MÁS TARDE", "¡UY!", "Algo ha salido mal. Inténtalo de nuevo más tarde.", "ACEPTAR",
                "NIVEL COMPLETADO", "CONTINUAR", "CONSEGUIR x3", "AHORA NO HAY VÍDEO", "NO, GRACIAS", "¡NUEVO ASPECTO!",
                "CONSEGUIR", "NIVEL FALLIDO", "REINTENTAR", "ESPERA..."],
    "portuguese": ["controle com o dedo", "RESTAURAR", "PRIVACIDADE", "CONFIGURAÇÕES", "SOM", "MÚSICA", "VIBRAÇÃO",
                   "FECHAR", "ESTÁ GOSTANDO DE PALVO?", "Conte o que achou com uma avaliação na loja.", "AVALIAR",
                   "DEPOIS", "OPA!", "Algo deu errado. Tente novamente mais tarde.", "OK",
                   "NÍVEL CONCLUÍDO", "CONTINUAR", "GANHAR x3", "SEM VÍDEO AGORA", "NÃO, OBRIGADO", "NOVA SKIN!", "PEGAR",
                   "NÍVEL FALHOU", "TENTAR DE NOVO", "AGUARDE..."],
}
for lang, texts in GUI.items():
    assert len(texts) == len(GUI_KEYS), lang
    T[lang].update(dict(zip(GUI_KEYS, texts)))

# Texts the code sets at run time (the summary line, the developer panel's level, the
# accumulation percentage, the lose window's offer, praise) and the win window's label.
RUNTIME_KEYS = ["cleared", "dev_level", "percent", "skip_level", "revive", "next_skin",
                "praise_amazing", "praise_perfect", "praise_great"]
RUNTIME = {
    "english": ["COMPLETED", "Level {0}", "{0}%", "SKIP LEVEL", "REVIVE", "NEXT SKIN",
                "AMAZING!", "PERFECT!", "GREAT!"],
    "russian": ["ПРОЙДЕНО", "Уровень {0}", "{0}%", "ПРОПУСТИТЬ", "ВОЗРОДИТЬСЯ", "СЛЕДУЮЩИЙ СКИН",
                "ПОТРЯСАЮЩЕ!", "ИДЕАЛЬНО!", "ОТЛИЧНО!"],
    "chinesesimplified": ["已完成", "第 {0} 关", "{0}%", "跳过关卡", "复活", "下一个皮肤",
                          "太棒了！", "完美！", "很好！"],
    "chinesetraditional": ["已完成", "第 {0} 關", "{0}%", "跳過關卡", "復活", "下一個造型",
                           "太棒了！", "完美！", "很好！"],
    "japanese": ["クリア", "レベル {0}", "{0}%", "スキップ", "復活", "次のスキン",
                 "すごい！", "パーフェクト！", "いいね！"],
    "german": ["GESCHAFFT", "Level {0}", "{0} %", "LEVEL ÜBERSPRINGEN", "WIEDERBELEBEN", "NÄCHSTER SKIN",
               "FANTASTISCH!", "PERFEKT!", "SUPER!"],
    "french": ["TERMINÉ", "Niveau {0}", "{0} %", "PASSER LE NIVEAU", "REVIVRE", "PROCHAIN SKIN",
               "INCROYABLE !", "PARFAIT !", "GÉNIAL !"],
    "spanish": ["COMPLETADO", "Nivel {0}", "{0} %", "SALTAR NIVEL", "REVIVIR", "SIGUIENTE ASPECTO",
                "¡INCREÍBLE!", "¡PERFECTO!", "¡GENIAL!"],
    "portuguese": ["CONCLUÍDO", "Nível {0}", "{0}%", "PULAR NÍVEL", "REVIVER", "PRÓXIMA SKIN",
                   "INCRÍVEL!", "PERFEITO!", "ÓTIMO!"],
}
for lang, texts in RUNTIME.items():
    assert len(texts) == len(RUNTIME_KEYS), lang
    T[lang].update(dict(zip(RUNTIME_KEYS, texts)))

# Korean: every key at once (the Hangul font subset, tools/make_hangul_font.py, is made
# with these texts' syllables in it).
T["korean"] = {
    "tap": "탭하여 시작",
    "tap_and_hold": "길게 누르기",
    "level": "레벨 {0}",
    "best": "최고 기록: {0}",
    "cleared": "완료",
    "percent_completed": "{0}% 완료",
    "reward_text_format": "보상: {0}",
    "gdpr_title_text": "개인정보 보호",
    "gdpr_upper_text": "당사와 파트너는 광고를 표시하고 게임을 개선하기 위해 기기의 데이터를 사용합니다. 동의는 설정에서 언제든지 철회할 수 있습니다.",
    "gdpr_accept": "내 데이터 처리에 동의합니다",
    "gdpr_ok": "확인",
    "gdpr_privacy": "개인정보 처리방침",
    "dev_title": "개발자",
    "dev_cohort": "코호트",
    "dev_level": "레벨 {0}",
    "dev_apply": "적용",
    "dev_fps": "프레임 속도",
    "dev_cohort_hint": "코호트 이름",
    "dev_level_hint": "레벨 번호",
    "ad_rewarded": "보상형 동영상",
    "ad_interstitial": "전면 광고",
    "ad_close": "닫기",
    "ad_banner": "배너 광고",
    "steer_hint": "손가락으로 조종하세요",
    "restore": "구매 복원",
    "privacy": "개인정보",
    "settings_title": "설정",
    "sound": "효과음",
    "music": "음악",
    "vibration": "진동",
    "close": "닫기",
    "rate_title": "PALVO가 마음에 드세요?",
    "rate_body": "스토어에서 평가를 남겨 의견을 알려 주세요.",
    "rate_now": "평가하기",
    "later": "나중에",
    "error_title": "이런!",
    "error_body": "문제가 발생했습니다. 나중에 다시 시도해 주세요.",
    "ok": "확인",
    "level_completed": "레벨 완료",
    "continue": "계속",
    "get_x3": "3배 받기",
    "no_video": "지금은 동영상이 없습니다",
    "no_thanks": "괜찮아요",
    "new_skin": "새 스킨!",
    "get_it": "받기",
    "level_failed": "레벨 실패",
    "retry": "다시 시도",
    "please_wait": "잠시 기다려 주세요...",
    "percent": "{0}%",
    "skip_level": "레벨 건너뛰기",
    "revive": "부활",
    "next_skin": "다음 스킨",
    "praise_amazing": "놀라워요!",
    "praise_perfect": "완벽해요!",
    "praise_great": "잘했어요!",
}


# The skins window: its title, buttons, the footers of the special pages and its hints
# ("no_video" is the level-end screens' own), and the two numbers it sets at run time
# (the price of a random skin and the coins an ad gives).
SKINS_KEYS = ["skins_title", "unlock_random", "free_coins", "skins_prize_machine", "skins_surprise_chest",
              "skins_accumulation", "not_enough_coins", "skin_cost", "coins_from_ads"]
SKINS = {
    "english": ["SKINS", "UNLOCK RANDOM", "FREE", "WIN THESE IN THE PRIZE MACHINE", "FOUND IN SURPRISE CHESTS",
                "FILL THE BAR BY WINNING LEVELS", "NOT ENOUGH COINS", "{0}", "+{0}"],
    "russian": ["СКИНЫ", "СЛУЧАЙНЫЙ СКИН", "БЕСПЛАТНО", "ВЫИГРАЙ ИХ В ПРИЗОВОМ АВТОМАТЕ",
                "ВЫПАДАЮТ ИЗ СУНДУКОВ-СЮРПРИЗОВ", "ЗАПОЛНИ ШКАЛУ, ПРОХОДЯ УРОВНИ", "НЕ ХВАТАЕТ МОНЕТ", "{0}", "+{0}"],
    "chinesesimplified": ["皮肤", "随机解锁", "免费", "在奖品机中赢取", "在惊喜宝箱中获得", "通过关卡填满进度条",
                          "金币不足", "{0}", "+{0}"],
    "chinesetraditional": ["造型", "隨機解鎖", "免費", "在獎品機中贏取", "在驚喜寶箱中獲得", "通過關卡填滿進度條",
                           "金幣不足", "{0}", "+{0}"],
    "japanese": ["スキン", "ランダム解放", "無料", "プライズマシンで当てよう", "サプライズ宝箱で見つかる",
                 "レベルをクリアしてバーを貯めよう", "コインが足りません", "{0}", "+{0}"],
    "korean": ["스킨", "랜덤 잠금 해제", "무료", "뽑기 기계에서 얻으세요", "깜짝 상자에서 나와요",
               "레벨을 깨고 바를 채우세요", "코인이 부족합니다", "{0}", "+{0}"],
    "german": ["SKINS", "ZUFÄLLIG FREISCHALTEN", "GRATIS", "GEWINNE SIE IM PREISAUTOMATEN",
               "IN ÜBERRASCHUNGSTRUHEN ZU FINDEN", "FÜLLE DEN BALKEN MIT GEWONNENEN LEVELS", "NICHT GENUG MÜNZEN",
               "{0}", "+{0}"],
    "french": ["SKINS", "DÉBLOQUER AU HASARD", "GRATUIT", "À GAGNER DANS LA MACHINE À PRIX",
               "DANS LES COFFRES SURPRISES", "REMPLIS LA BARRE EN GAGNANT DES NIVEAUX", "PAS ASSEZ DE PIÈCES",
               "{0}", "+{0}"],
    "spanish": ["ASPECTOS", "DESBLOQUEAR AL AZAR", "GRATIS", "GÁNALOS EN LA MÁQUINA DE PREMIOS",
                "EN LOS COFRES SORPRESA", "LLENA LA BARRA GANANDO NIVELES", "NO TIENES SUFICIENTES MONEDAS",
                "{0}", "+{0}"],
    "portuguese": ["SKINS", "DESBLOQUEAR ALEATÓRIA", "GRÁTIS", "GANHE NA MÁQUINA DE PRÊMIOS", "NOS BAÚS SURPRESA",
                   "ENCHA A BARRA VENCENDO NÍVEIS", "MOEDAS INSUFICIENTES", "{0}", "+{0}"],
}


def add_block(keys, texts_by_language):
    """Adds one window's texts to every table; a block names every shipped language."""
    assert set(texts_by_language) == set(T), sorted(set(T) ^ set(texts_by_language))
    for lang, texts in texts_by_language.items():
        assert len(texts) == len(keys), lang
        T[lang].update(dict(zip(keys, texts)))


add_block(SKINS_KEYS, SKINS)


# The reward windows: the daily rewards, the prize machine and the ads chests ("close",
# "continue", "no_thanks" and "no_video" are the other windows' own). The day titles,
# the countdown and the coin amounts are set at run time.
REWARDS_KEYS = ["daily_title", "daily_day", "daily_skin", "claim", "claim_x3", "daily_countdown", "coins_count",
                "prize_title", "prize_skin_inside", "prize_choose", "tap_to_continue", "prize_no_keys",
                "prize_keys_body", "prize_get_keys", "chest_title", "chest_open"]
REWARDS = {
    "english": ["DAILY REWARDS", "DAY {0}", "NEW SKIN", "CLAIM", "CLAIM x3", "NEW IN {0}", "{0}",
                "PRIZE MACHINE", "A NEW SKIN IS INSIDE!", "CHOOSE A BOX", "TAP TO CONTINUE", "OUT OF KEYS!",
                "Watch a video for three more", "GET 3 KEYS", "FREE CHEST", "OPEN FOR A VIDEO"],
    "russian": ["НАГРАДЫ ДНЯ", "ДЕНЬ {0}", "НОВЫЙ СКИН", "ЗАБРАТЬ", "ЗАБРАТЬ x3", "НАГРАДА ЧЕРЕЗ {0}", "{0}",
                "ПРИЗОВОЙ АВТОМАТ", "ВНУТРИ НОВЫЙ СКИН!", "ВЫБЕРИ КОРОБКУ", "НАЖМИ, ЧТОБЫ ПРОДОЛЖИТЬ",
                "КЛЮЧИ КОНЧИЛИСЬ!", "Посмотри видео и получи ещё три", "ПОЛУЧИТЬ 3 КЛЮЧА", "БЕСПЛАТНЫЙ СУНДУК",
                "ОТКРЫТЬ ЗА ВИДЕО"],
    "chinesesimplified": ["每日奖励", "第 {0} 天", "新皮肤", "领取", "领取 x3", "{0} 后刷新", "{0}",
                          "奖品机", "里面有新皮肤！", "选择一个盒子", "点击继续", "钥匙用完了！",
                          "看视频再得三把", "获得 3 把钥匙", "免费宝箱", "看视频打开"],
    "chinesetraditional": ["每日獎勵", "第 {0} 天", "新造型", "領取", "領取 x3", "{0} 後更新", "{0}",
                           "獎品機", "裡面有新造型！", "選擇一個盒子", "點擊繼續", "鑰匙用完了！",
                           "看影片再得三把", "獲得 3 把鑰匙", "免費寶箱", "看影片打開"],
    "japanese": ["デイリーボーナス", "{0}日目", "新しいスキン", "受け取る", "3倍で受け取る", "あと {0}", "{0}",
                 "プライズマシン", "新しいスキンが入ってる！", "箱を選んでね", "タップして続ける", "カギがなくなった！",
                 "動画を見てあと3本もらおう", "カギを3本もらう", "無料の宝箱", "動画を見て開ける"],
    "korean": ["출석 보상", "{0}일차", "새 스킨", "받기", "3배 받기", "{0} 후 새 보상", "{0}",
               "뽑기 기계", "새 스킨이 들어 있어요!", "상자를 고르세요", "탭하여 계속", "열쇠가 없어요!",
               "동영상을 보고 3개 더 받으세요", "열쇠 3개 받기", "무료 상자", "동영상 보고 열기"],
    "german": ["TAGESBELOHNUNG", "TAG {0}", "NEUER SKIN", "ABHOLEN", "x3 ABHOLEN", "NEU IN {0}", "{0}",
               "PREISAUTOMAT", "DRIN IST EIN NEUER SKIN!", "WÄHLE EINE BOX", "TIPPEN ZUM FORTFAHREN",
               "KEINE SCHLÜSSEL MEHR!", "Sieh dir ein Video an für drei weitere", "3 SCHLÜSSEL HOLEN",
               "GRATIS-TRUHE", "FÜR EIN VIDEO ÖFFNEN"],
    "french": ["CADEAUX DU JOUR", "JOUR {0}", "NOUVEAU SKIN", "RÉCUPÉRER", "RÉCUPÉRER x3", "NOUVEAU DANS {0}",
               "{0}", "MACHINE À PRIX", "UN NOUVEAU SKIN À L'INTÉRIEUR !", "CHOISIS UNE BOÎTE",
               "TOUCHE POUR CONTINUER", "PLUS DE CLÉS !", "Regarde une vidéo pour en avoir trois de plus",
               "OBTENIR 3 CLÉS", "COFFRE GRATUIT", "OUVRIR AVEC UNE VIDÉO"],
    "spanish": ["PREMIOS DIARIOS", "DÍA {0}", "NUEVO ASPECTO", "RECOGER", "RECOGER x3", "NUEVO EN {0}", "{0}",
                "MÁQUINA DE PREMIOS", "¡HAY UN ASPECTO NUEVO DENTRO!", "ELIGE UNA CAJA", "TOCA PARA CONTINUAR",
                "¡SIN LLAVES!", "Mira un vídeo y consigue tres más", "CONSEGUIR 3 LLAVES", "COFRE GRATIS",
                "ABRIR CON UN VÍDEO"],
    "portuguese": ["PRÊMIOS DIÁRIOS", "DIA {0}", "NOVA SKIN", "PEGAR", "PEGAR x3", "NOVA EM {0}", "{0}",
                   "MÁQUINA DE PRÊMIOS", "TEM UMA SKIN NOVA AQUI!", "ESCOLHA UMA CAIXA", "TOQUE PARA CONTINUAR",
                   "SEM CHAVES!", "Assista a um vídeo para ganhar mais três", "GANHAR 3 CHAVES", "BAÚ GRÁTIS",
                   "ABRIR COM UM VÍDEO"],
}
add_block(REWARDS_KEYS, REWARDS)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "localization")
    english = set(T["english"])
    for lang, table in T.items():
        missing = english - set(table)
        extra = set(table) - english
        if missing or extra:
            sys.exit(f"{lang}: missing {sorted(missing)}, not in English {sorted(extra)}")
        with open(os.path.join(out, f"localization_{lang}.json"), "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
