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
    "tap": "НАЖМИ, ЧТОБЫ НАЧАТЬ",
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
    "tap": "TIPPEN ZUM STARTEN",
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
