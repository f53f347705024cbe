#!/usr/bin/env python3
# Writes the translation files French.txt, German.txt, Russian.txt, Italian.txt and Spanish.txt
# into resources/app/ from the table below. Each row: the English key, then French, German,
# Russian, Italian and Spanish. Plural pairs appear as two rows; for Russian, GEN holds the form
# used for counts ending in 2, 3 or 4 (the genitive singular), keyed by the plural text.
import os

LANGS = ["French", "German", "Russian", "Italian", "Spanish"]
T = []
def t(en, fr, de, ru, it, es):
    T.append((en, [fr, de, ru, it, es]))
GEN = {}
def gen(en, ru):
    GEN[en] = ru

# ---- step list and titles
t("Welcome", "Bienvenue", "Willkommen", "Добро пожаловать", "Benvenuto", "Bienvenida")
t("Pick Destination", "Choix de la destination", "Ziel wählen", "Выбор папки", "Scegli la destinazione", "Elegir destino")
t("Search for Updates", "Recherche des mises à jour", "Nach Updates suchen", "Поиск обновлений", "Cerca aggiornamenti", "Buscar actualizaciones")
t("Check Disk Space", "Vérification de l'espace disque", "Speicherplatz prüfen", "Проверка места на диске", "Controlla lo spazio su disco", "Comprobar espacio en disco")
t("Install Updates", "Installation des mises à jour", "Updates installieren", "Установка обновлений", "Installa gli aggiornamenti", "Instalar actualizaciones")
t("Finish", "Fin", "Fertig", "Готово", "Fine", "Finalizar")
t("Velorn 10 Web Updater", "Mise à jour de Velorn 10 par Internet", "Velorn 10 Web-Updater", "Веб-обновление Velorn 10", "Aggiornamento web di Velorn 10", "Actualizador web de Velorn 10")
t("Installing", "Installation", "Installation läuft", "Установка", "Installazione", "Instalando")
t("Finshed Web Update", "Mise à jour terminée", "Web-Update abgeschlossen", "Веб-обновление завершено", "Aggiornamento web completato", "Actualización web terminada")
t("Prefs", "Préférences", "Einstellungen", "Настройки", "Preferenze", "Preferencias")

# ---- welcome and destination
t("I will guide you through the process of updating your copy of Velorn 10 to the latest version.",
  "Je vais vous guider pas à pas pour mettre à jour votre copie de Velorn 10 vers la dernière version.",
  "Ich führe Sie Schritt für Schritt durch die Aktualisierung Ihrer Kopie von Velorn 10 auf die neueste Version.",
  "Я проведу вас через все шаги обновления вашей копии Velorn 10 до последней версии.",
  "Ti guiderò passo dopo passo nell'aggiornamento della tua copia di Velorn 10 all'ultima versione.",
  "Te guiaré paso a paso para actualizar tu copia de Velorn 10 a la última versión.")
t("|Check for new betas as well as updates. Leave this off unless you want to participate in the Velorn beta program!",
  "|Rechercher aussi les nouvelles bêtas, pas seulement les mises à jour. Laissez cette case décochée, sauf si vous voulez participer au programme bêta de Velorn !",
  "|Neben Updates auch nach neuen Betaversionen suchen. Lassen Sie dies aus, außer Sie möchten am Velorn-Betaprogramm teilnehmen!",
  "|Искать не только обновления, но и новые бета-версии. Не включайте, если не хотите участвовать в бета-программе Velorn!",
  "|Cerca anche le nuove beta oltre agli aggiornamenti. Lascia disattivato, a meno che tu non voglia partecipare al programma beta di Velorn!",
  "|Buscar también nuevas betas además de las actualizaciones. Déjalo desactivado salvo que quieras participar en el programa beta de Velorn.")
t("You have more than one copy of Velorn 10 installed on this computer.  ",
  "Plusieurs copies de Velorn 10 sont installées sur cet ordinateur.  ",
  "Auf diesem Computer ist mehr als eine Kopie von Velorn 10 installiert.  ",
  "На этом компьютере установлено несколько копий Velorn 10.  ",
  "Su questo computer è installata più di una copia di Velorn 10.  ",
  "Tienes más de una copia de Velorn 10 instalada en este ordenador.  ")
t("Please select which copy of Velorn 10 you would like to update.",
  "Veuillez choisir la copie de Velorn 10 à mettre à jour.",
  "Bitte wählen Sie die Kopie von Velorn 10, die aktualisiert werden soll.",
  "Выберите копию Velorn 10, которую нужно обновить.",
  "Seleziona la copia di Velorn 10 che vuoi aggiornare.",
  "Selecciona la copia de Velorn 10 que quieres actualizar.")
t("Is the copy of Velorn 10 you're looking for missing from this list?",
  "La copie de Velorn 10 que vous cherchez n'est pas dans cette liste ?",
  "Fehlt die gesuchte Kopie von Velorn 10 in dieser Liste?",
  "Нужной копии Velorn 10 нет в этом списке?",
  "La copia di Velorn 10 che cerchi non è in questo elenco?",
  "¿No aparece en esta lista la copia de Velorn 10 que buscas?")
t("Find It", "Rechercher", "Suchen", "Найти", "Trova", "Buscar")
t("Please select your Velorn 10 folder.", "Veuillez sélectionner votre dossier Velorn 10.",
  "Bitte wählen Sie Ihren Velorn-10-Ordner.", "Выберите папку Velorn 10.",
  "Seleziona la tua cartella di Velorn 10.", "Selecciona tu carpeta de Velorn 10.")
t("Select", "Sélectionner", "Auswählen", "Выбрать", "Seleziona", "Seleccionar")
t("You selected the folder path:", "Vous avez sélectionné le dossier :", "Sie haben diesen Ordner gewählt:",
  "Вы выбрали папку:", "Hai selezionato la cartella:", "Has seleccionado la carpeta:")
t("But it does not appear to be an installed copy of Velorn 10.",
  "Mais ce n'est apparemment pas une copie installée de Velorn 10.",
  "Er scheint aber keine installierte Kopie von Velorn 10 zu sein.",
  "Но, похоже, это не установленная копия Velorn 10.",
  "Ma non sembra una copia installata di Velorn 10.",
  "Pero no parece ser una copia instalada de Velorn 10.")
t("Please be sure to select the folder that contains the Velorn application.",
  "Veillez à sélectionner le dossier qui contient l'application Velorn.",
  "Wählen Sie bitte den Ordner, der das Programm Velorn enthält.",
  "Выберите папку, в которой находится приложение Velorn.",
  "Assicurati di selezionare la cartella che contiene l'applicazione Velorn.",
  "Asegúrate de seleccionar la carpeta que contiene la aplicación Velorn.")

# ---- search for updates
t("I am contacting the Velorn web site to find the latest version of Velorn 10.",
  "Je contacte le site web de Velorn pour trouver la dernière version de Velorn 10.",
  "Ich verbinde mich mit der Velorn-Website, um die neueste Version von Velorn 10 zu finden.",
  "Связываюсь с сайтом Velorn, чтобы найти последнюю версию Velorn 10.",
  "Sto contattando il sito web di Velorn per trovare l'ultima versione di Velorn 10.",
  "Estoy contactando con el sitio web de Velorn para encontrar la última versión de Velorn 10.")
t("I am checking the net for the latest version of Velorn 10 right now, and I am %1:progress%% done checking.",
  "Je cherche en ce moment la dernière version de Velorn 10 sur Internet ; la vérification est faite à %1:progress%%.",
  "Ich suche gerade im Netz nach der neuesten Version von Velorn 10 und habe %1:progress%% geprüft.",
  "Сейчас я ищу в сети последнюю версию Velorn 10; проверено %1:progress%%.",
  "Sto cercando in rete l'ultima versione di Velorn 10: controllo completato al %1:progress%%.",
  "Estoy buscando en la red la última versión de Velorn 10 y llevo un %1:progress%% de la comprobación.")
t("I am downloading patch info from %1:server name%.",
  "Je télécharge les informations de mise à jour depuis %1:server name%.",
  "Ich lade die Update-Informationen von %1:server name% herunter.",
  "Загружаю сведения об обновлениях с %1:server name%.",
  "Sto scaricando le informazioni sugli aggiornamenti da %1:server name%.",
  "Estoy descargando la información de actualización desde %1:server name%.")
t("I am processing information about the available patches.",
  "Je traite les informations sur les mises à jour disponibles.",
  "Ich verarbeite die Informationen über die verfügbaren Updates.",
  "Обрабатываю сведения о доступных обновлениях.",
  "Sto elaborando le informazioni sugli aggiornamenti disponibili.",
  "Estoy procesando la información sobre las actualizaciones disponibles.")
t("There was a problem reading information from the servers.",
  "Un problème est survenu lors de la lecture des informations des serveurs.",
  "Beim Lesen der Informationen von den Servern ist ein Problem aufgetreten.",
  "Не удалось прочитать сведения, полученные с серверов.",
  "Si è verificato un problema nella lettura delle informazioni dai server.",
  "Hubo un problema al leer la información de los servidores.")
t("I am scanning %1:folder path% to see what files need updating.",
  "J'analyse %1:folder path% pour savoir quels fichiers doivent être mis à jour.",
  "Ich untersuche %1:folder path%, um festzustellen, welche Dateien aktualisiert werden müssen.",
  "Проверяю %1:folder path%, чтобы узнать, какие файлы нужно обновить.",
  "Sto analizzando %1:folder path% per capire quali file vanno aggiornati.",
  "Estoy examinando %1:folder path% para ver qué archivos hay que actualizar.")
t("Scanning %1:number% of %2:total% files.",
  "Analyse du fichier %1:number% sur %2:total%.",
  "Datei %1:number% von %2:total% wird geprüft.",
  "Проверено файлов: %1:number% из %2:total%.",
  "Analisi del file %1:number% di %2:total%.",
  "Examinando el archivo %1:number% de %2:total%.")
t("%1:server% did not answer as it should: %2:reason%.  I will try again in %3:seconds% second.",
  "%1:server% n'a pas répondu correctement : %2:reason%.  Je réessaierai dans %3:seconds% seconde.",
  "%1:server% hat nicht richtig geantwortet: %2:reason%.  Ich versuche es in %3:seconds% Sekunde erneut.",
  "%1:server% ответил не так, как нужно: %2:reason%.  Повторю попытку через %3:seconds% секунду.",
  "%1:server% non ha risposto come dovrebbe: %2:reason%.  Riproverò tra %3:seconds% secondo.",
  "%1:server% no respondió como debía: %2:reason%.  Volveré a intentarlo dentro de %3:seconds% segundo.")
t("%1:server% did not answer as it should: %2:reason%.  I will try again in %3:seconds% seconds.",
  "%1:server% n'a pas répondu correctement : %2:reason%.  Je réessaierai dans %3:seconds% secondes.",
  "%1:server% hat nicht richtig geantwortet: %2:reason%.  Ich versuche es in %3:seconds% Sekunden erneut.",
  "%1:server% ответил не так, как нужно: %2:reason%.  Повторю попытку через %3:seconds% секунд.",
  "%1:server% non ha risposto come dovrebbe: %2:reason%.  Riproverò tra %3:seconds% secondi.",
  "%1:server% no respondió como debía: %2:reason%.  Volveré a intentarlo dentro de %3:seconds% segundos.")
gen("%1:server% did not answer as it should: %2:reason%.  I will try again in %3:seconds% seconds.",
    "%1:server% ответил не так, как нужно: %2:reason%.  Повторю попытку через %3:seconds% секунды.")
t("the server could not be found", "serveur introuvable", "der Server wurde nicht gefunden",
  "сервер не найден", "il server non è stato trovato", "no se encontró el servidor")
t("the server is not responding normally", "le serveur ne répond pas normalement",
  "der Server antwortet nicht normal", "сервер отвечает не так, как обычно",
  "il server non risponde normalmente", "el servidor no responde con normalidad")
t("the server list arrived damaged", "la liste des serveurs est arrivée endommagée",
  "die Serverliste kam beschädigt an", "список серверов пришёл повреждённым",
  "l'elenco dei server è arrivato danneggiato", "la lista de servidores llegó dañada")
t("the server list names no download server", "la liste ne contient aucun serveur de téléchargement",
  "die Serverliste nennt keinen Download-Server", "в списке нет ни одного сервера загрузки",
  "l'elenco non indica alcun server di download", "la lista no indica ningún servidor de descarga")
t("the directory file did not unpack (%1:message%)",
  "le fichier d'index n'a pas pu être décompressé (%1:message%)",
  "die Verzeichnisdatei ließ sich nicht entpacken (%1:message%)",
  "не удалось распаковать файл каталога (%1:message%)",
  "non è stato possibile decomprimere il file indice (%1:message%)",
  "no se pudo descomprimir el archivo de índice (%1:message%)")
t("the directory file did not unpack", "le fichier d'index n'a pas pu être décompressé",
  "die Verzeichnisdatei ließ sich nicht entpacken", "не удалось распаковать файл каталога",
  "non è stato possibile decomprimere il file indice", "no se pudo descomprimir el archivo de índice")

# ---- disk space
t("Disk size: %1:total disk space%\nFree disk space: %2:free disk space%\nDisk space needed to install: %3:required disk space%\n\n%4:status message%",
  "Taille du disque : %1:total disk space%\nEspace libre : %2:free disk space%\nEspace nécessaire à l'installation : %3:required disk space%\n\n%4:status message%",
  "Größe des Laufwerks: %1:total disk space%\nFreier Speicherplatz: %2:free disk space%\nFür die Installation benötigt: %3:required disk space%\n\n%4:status message%",
  "Размер диска: %1:total disk space%\nСвободно: %2:free disk space%\nНужно для установки: %3:required disk space%\n\n%4:status message%",
  "Dimensione del disco: %1:total disk space%\nSpazio libero: %2:free disk space%\nSpazio necessario per l'installazione: %3:required disk space%\n\n%4:status message%",
  "Tamaño del disco: %1:total disk space%\nEspacio libre: %2:free disk space%\nEspacio necesario para instalar: %3:required disk space%\n\n%4:status message%")
t("You have enough free disk space to update Velorn 10",
  "Vous avez assez d'espace disque libre pour mettre à jour Velorn 10",
  "Sie haben genug freien Speicherplatz, um Velorn 10 zu aktualisieren",
  "Свободного места на диске достаточно для обновления Velorn 10",
  "Hai abbastanza spazio libero su disco per aggiornare Velorn 10",
  "Tienes suficiente espacio libre en disco para actualizar Velorn 10")
t("You do not have enough free disk space to update Velorn 10.",
  "Vous n'avez pas assez d'espace disque libre pour mettre à jour Velorn 10.",
  "Sie haben nicht genug freien Speicherplatz, um Velorn 10 zu aktualisieren.",
  "Свободного места на диске недостаточно для обновления Velorn 10.",
  "Non hai abbastanza spazio libero su disco per aggiornare Velorn 10.",
  "No tienes suficiente espacio libre en disco para actualizar Velorn 10.")
t("You are about to download %1:download size% of compressed data to update to %2:install name%.",
  "Vous allez télécharger %1:download size% de données compressées pour passer à %2:install name%.",
  "Sie laden jetzt %1:download size% komprimierte Daten herunter, um auf %2:install name% zu aktualisieren.",
  "Сейчас будет загружено %1:download size% сжатых данных для обновления до %2:install name%.",
  "Stai per scaricare %1:download size% di dati compressi per aggiornare a %2:install name%.",
  "Vas a descargar %1:download size% de datos comprimidos para actualizar a %2:install name%.")
t("There is a newer version of Velorn 10 available, but you do not have enough free disk space to download and install the update.\n\nPlease free some space on your hard drive.",
  "Une version plus récente de Velorn 10 est disponible, mais vous n'avez pas assez d'espace disque libre pour télécharger et installer la mise à jour.\n\nVeuillez libérer de l'espace sur votre disque dur.",
  "Eine neuere Version von Velorn 10 ist verfügbar, aber Sie haben nicht genug freien Speicherplatz, um das Update herunterzuladen und zu installieren.\n\nBitte schaffen Sie Platz auf Ihrer Festplatte.",
  "Доступна более новая версия Velorn 10, но на диске недостаточно места, чтобы загрузить и установить обновление.\n\nОсвободите место на жёстком диске.",
  "È disponibile una versione più recente di Velorn 10, ma non hai abbastanza spazio libero su disco per scaricare e installare l'aggiornamento.\n\nLibera un po' di spazio sul disco rigido.",
  "Hay una versión más reciente de Velorn 10, pero no tienes suficiente espacio libre en disco para descargar e instalar la actualización.\n\nLibera algo de espacio en tu disco duro.")

# ---- sizes, rates, times
t("%1:rate% kilobyte/second", "%1:rate% kilo-octet/seconde", "%1:rate% Kilobyte/Sekunde", "%1:rate% килобайт/с", "%1:rate% kilobyte/secondo", "%1:rate% kilobyte/segundo")
t("%1:rate% kilobytes/second", "%1:rate% kilo-octets/seconde", "%1:rate% Kilobyte/Sekunde", "%1:rate% килобайт/с", "%1:rate% kilobyte/secondo", "%1:rate% kilobytes/segundo")
gen("%1:rate% kilobytes/second", "%1:rate% килобайта/с")
t("%1:seconds% second", "%1:seconds% seconde", "%1:seconds% Sekunde", "%1:seconds% секунда", "%1:seconds% secondo", "%1:seconds% segundo")
t("%1:seconds% seconds", "%1:seconds% secondes", "%1:seconds% Sekunden", "%1:seconds% секунд", "%1:seconds% secondi", "%1:seconds% segundos")
gen("%1:seconds% seconds", "%1:seconds% секунды")
t("%1:minutes% minute", "%1:minutes% minute", "%1:minutes% Minute", "%1:minutes% минута", "%1:minutes% minuto", "%1:minutes% minuto")
t("%1:minutes% minutes", "%1:minutes% minutes", "%1:minutes% Minuten", "%1:minutes% минут", "%1:minutes% minuti", "%1:minutes% minutos")
gen("%1:minutes% minutes", "%1:minutes% минуты")
t("%1:hours% hour", "%1:hours% heure", "%1:hours% Stunde", "%1:hours% час", "%1:hours% ora", "%1:hours% hora")
t("%1:hours% hours", "%1:hours% heures", "%1:hours% Stunden", "%1:hours% часов", "%1:hours% ore", "%1:hours% horas")
gen("%1:hours% hours", "%1:hours% часа")

# ---- install
t("Deleting %1:file% because that file is no longer needed!",
  "Suppression de %1:file%, car ce fichier n'est plus nécessaire !",
  "%1:file% wird gelöscht, weil diese Datei nicht mehr gebraucht wird!",
  "Удаляю %1:file%: этот файл больше не нужен!",
  "Elimino %1:file% perché quel file non serve più!",
  "Eliminando %1:file% porque ese archivo ya no se necesita.")
t("Downloading and installing %1:file%, currently %2:progress%% done with that file.",
  "Téléchargement et installation de %1:file% : %2:progress%% de ce fichier effectués.",
  "%1:file% wird heruntergeladen und installiert, %2:progress%% dieser Datei sind fertig.",
  "Загружаю и устанавливаю %1:file%, готово %2:progress%% этого файла.",
  "Scarico e installo %1:file%: completato il %2:progress%% di quel file.",
  "Descargando e instalando %1:file%; llevo un %2:progress%% de ese archivo.")
t("Downloading and installing %1:file%.",
  "Téléchargement et installation de %1:file%.",
  "%1:file% wird heruntergeladen und installiert.",
  "Загружаю и устанавливаю %1:file%.",
  "Scarico e installo %1:file%.",
  "Descargando e instalando %1:file%.")
t("Skipping %1:file% because it is already installed.",
  "%1:file% est ignoré, car il est déjà installé.",
  "%1:file% wird übersprungen, weil die Datei schon installiert ist.",
  "Пропускаю %1:file%: этот файл уже установлен.",
  "Salto %1:file% perché è già installato.",
  "Omitiendo %1:file% porque ya está instalado.")
t("Skipping %1:file% because you don't need it.",
  "%1:file% est ignoré, car vous n'en avez pas besoin.",
  "%1:file% wird übersprungen, weil Sie die Datei nicht brauchen.",
  "Пропускаю %1:file%: он вам не нужен.",
  "Salto %1:file% perché non ti serve.",
  "Omitiendo %1:file% porque no lo necesitas.")
t("About %1:time% left in the install, downloading at %2:rate% with %3:number% download stream.",
  "Environ %1:time% avant la fin de l'installation, téléchargement à %2:rate% avec %3:number% flux.",
  "Noch etwa %1:time% bis zum Ende der Installation, Download mit %2:rate% über %3:number% Verbindung.",
  "До конца установки осталось около %1:time%, загрузка со скоростью %2:rate% в %3:number% поток.",
  "Mancano circa %1:time% alla fine dell'installazione, download a %2:rate% con %3:number% flusso.",
  "Quedan unos %1:time% de instalación; descargando a %2:rate% con %3:number% conexión.")
t("About %1:time% left in the install, downloading at %2:rate% with %3:number% simultaneous servers.",
  "Environ %1:time% avant la fin de l'installation, téléchargement à %2:rate% depuis %3:number% serveurs simultanés.",
  "Noch etwa %1:time% bis zum Ende der Installation, Download mit %2:rate% von %3:number% Servern gleichzeitig.",
  "До конца установки осталось около %1:time%, загрузка со скоростью %2:rate% одновременно с %3:number% серверов.",
  "Mancano circa %1:time% alla fine dell'installazione, download a %2:rate% da %3:number% server contemporaneamente.",
  "Quedan unos %1:time% de instalación; descargando a %2:rate% desde %3:number% servidores a la vez.")
gen("About %1:time% left in the install, downloading at %2:rate% with %3:number% simultaneous servers.",
    "До конца установки осталось около %1:time%, загрузка со скоростью %2:rate% одновременно с %3:number% серверов.")
t("Waiting for the first data of the install from %1:number% download stream.",
  "En attente des premières données de l'installation sur %1:number% flux.",
  "Warte auf die ersten Daten der Installation über %1:number% Verbindung.",
  "Жду первых данных установки по %1:number% потоку.",
  "In attesa dei primi dati dell'installazione da %1:number% flusso.",
  "Esperando los primeros datos de la instalación desde %1:number% conexión.")
t("Waiting for the first data of the install from %1:number% simultaneous servers.",
  "En attente des premières données de l'installation depuis %1:number% serveurs simultanés.",
  "Warte auf die ersten Daten der Installation von %1:number% Servern gleichzeitig.",
  "Жду первых данных установки одновременно с %1:number% серверов.",
  "In attesa dei primi dati dell'installazione da %1:number% server contemporaneamente.",
  "Esperando los primeros datos de la instalación desde %1:number% servidores a la vez.")
gen("Waiting for the first data of the install from %1:number% simultaneous servers.",
    "Жду первых данных установки одновременно с %1:number% серверов.")
t("\n\n%1:server%: %2:errormessage%.  Will retry in %3:seconds% second.",
  "\n\n%1:server% : %2:errormessage%.  Nouvel essai dans %3:seconds% seconde.",
  "\n\n%1:server%: %2:errormessage%.  Neuer Versuch in %3:seconds% Sekunde.",
  "\n\n%1:server%: %2:errormessage%.  Повторю через %3:seconds% секунду.",
  "\n\n%1:server%: %2:errormessage%.  Nuovo tentativo tra %3:seconds% secondo.",
  "\n\n%1:server%: %2:errormessage%.  Reintento dentro de %3:seconds% segundo.")
t("\n\n%1:server%: %2:errormessage%.  Will retry in %3:seconds% seconds.",
  "\n\n%1:server% : %2:errormessage%.  Nouvel essai dans %3:seconds% secondes.",
  "\n\n%1:server%: %2:errormessage%.  Neuer Versuch in %3:seconds% Sekunden.",
  "\n\n%1:server%: %2:errormessage%.  Повторю через %3:seconds% секунд.",
  "\n\n%1:server%: %2:errormessage%.  Nuovo tentativo tra %3:seconds% secondi.",
  "\n\n%1:server%: %2:errormessage%.  Reintento dentro de %3:seconds% segundos.")
gen("\n\n%1:server%: %2:errormessage%.  Will retry in %3:seconds% seconds.",
    "\n\n%1:server%: %2:errormessage%.  Повторю через %3:seconds% секунды.")
t("\n\nDownloading at %1:rate% from %2:server%.",
  "\n\nTéléchargement à %1:rate% depuis %2:server%.",
  "\n\nDownload mit %1:rate% von %2:server%.",
  "\n\nЗагрузка со скоростью %1:rate% с %2:server%.",
  "\n\nDownload a %1:rate% da %2:server%.",
  "\n\nDescargando a %1:rate% desde %2:server%.")
t("\n\n%1:server% is finished.", "\n\n%1:server% a terminé.", "\n\n%1:server% ist fertig.",
  "\n\n%1:server%: загрузка завершена.", "\n\n%1:server% ha terminato.", "\n\n%1:server% ha terminado.")
t("Are you sure you want to stop the update? Velorn 10 will not be usable until the update is finished.  You can resume the update later.",
  "Voulez-vous vraiment arrêter la mise à jour ? Velorn 10 restera inutilisable tant que la mise à jour ne sera pas terminée.  Vous pourrez la reprendre plus tard.",
  "Möchten Sie das Update wirklich abbrechen? Velorn 10 ist erst nach Abschluss des Updates wieder nutzbar.  Sie können das Update später fortsetzen.",
  "Вы действительно хотите прервать обновление? Пока обновление не завершено, Velorn 10 работать не будет.  Продолжить обновление можно позже.",
  "Vuoi davvero interrompere l'aggiornamento? Velorn 10 non sarà utilizzabile finché l'aggiornamento non sarà terminato.  Potrai riprenderlo più tardi.",
  "¿Seguro que quieres detener la actualización? Velorn 10 no se podrá usar hasta que termine.  Puedes reanudarla más tarde.")
t("Stop", "Arrêter", "Abbrechen", "Прервать", "Interrompi", "Detener")
t("the update.", "la mise à jour.", "das Update.", "обновление.", "l'aggiornamento.", "la actualización.")
t("Continue", "Continuer", "Fortsetzen", "Продолжить", "Continua", "Continuar")
t("the update process.", "la mise à jour en cours.", "den Updatevorgang.", "процесс обновления.", "il processo di aggiornamento.", "el proceso de actualización.")

# ---- finish
t("This copy of Velorn (%1:install path%) is already up to date.",
  "Cette copie de Velorn (%1:install path%) est déjà à jour.",
  "Diese Kopie von Velorn (%1:install path%) ist bereits auf dem neuesten Stand.",
  "Эта копия Velorn (%1:install path%) уже обновлена.",
  "Questa copia di Velorn (%1:install path%) è già aggiornata.",
  "Esta copia de Velorn (%1:install path%) ya está actualizada.")
t("Fly Velorn Now", "Voler avec Velorn", "Jetzt mit Velorn fliegen", "Запустить Velorn", "Vola con Velorn ora", "Volar con Velorn ahora")
t("There were problems updating Velorn.  You can try this updater again using a different server.",
  "La mise à jour de Velorn a rencontré des problèmes.  Vous pouvez relancer ce programme de mise à jour avec un autre serveur.",
  "Beim Aktualisieren von Velorn sind Probleme aufgetreten.  Sie können den Updater erneut mit einem anderen Server starten.",
  "При обновлении Velorn возникли проблемы.  Вы можете снова запустить программу обновления с другим сервером.",
  "Si sono verificati problemi durante l'aggiornamento di Velorn.  Puoi riprovare con un altro server.",
  "Hubo problemas al actualizar Velorn.  Puedes volver a ejecutar el actualizador con otro servidor.")
t("I have finished updating %1:install path%.", "J'ai terminé la mise à jour de %1:install path%.",
  "Ich habe %1:install path% fertig aktualisiert.", "Обновление %1:install path% завершено.",
  "Ho finito di aggiornare %1:install path%.", "He terminado de actualizar %1:install path%.")
t("I could not start Velorn: %1:reason%.", "Je n'ai pas pu lancer Velorn : %1:reason%.",
  "Ich konnte Velorn nicht starten: %1:reason%.", "Не удалось запустить Velorn: %1:reason%.",
  "Non sono riuscito ad avviare Velorn: %1:reason%.", "No pude iniciar Velorn: %1:reason%.")
t("its program is not inside the copy", "son programme ne se trouve pas dans la copie",
  "sein Programm liegt nicht in der Kopie", "его программа находится вне копии",
  "il suo programma non si trova nella copia", "su programa no está dentro de la copia")
t("its program cannot be read", "son programme est illisible", "sein Programm kann nicht gelesen werden",
  "его программу не удаётся прочитать", "il suo programma non è leggibile", "no se puede leer su programa")
t("its program does not match the one published for this version",
  "son programme ne correspond pas à celui publié pour cette version",
  "sein Programm stimmt nicht mit dem für diese Version veröffentlichten überein",
  "его программа не совпадает с опубликованной для этой версии",
  "il suo programma non corrisponde a quello pubblicato per questa versione",
  "su programa no coincide con el publicado para esta versión")
t("its program is not listed in the update information",
  "son programme ne figure pas dans les informations de mise à jour",
  "sein Programm fehlt in den Update-Informationen",
  "его программы нет в сведениях об обновлении",
  "il suo programma non compare nelle informazioni di aggiornamento",
  "su programa no figura en la información de actualización")
t("this copy holds no simulator for this computer",
  "cette copie ne contient aucun simulateur pour cet ordinateur",
  "diese Kopie enthält keinen Simulator für diesen Computer",
  "в этой копии нет симулятора для этого компьютера",
  "questa copia non contiene alcun simulatore per questo computer",
  "esta copia no contiene ningún simulador para este ordenador")
t("it could not be started (error %1:number%)", "il n'a pas pu être lancé (erreur %1:number%)",
  "es ließ sich nicht starten (Fehler %1:number%)", "его не удалось запустить (ошибка %1:number%)",
  "non è stato possibile avviarlo (errore %1:number%)", "no se pudo iniciar (error %1:number%)")

# ---- preferences
t("Proxy (if you are behind a firewall with a Proxy)", "Proxy (si vous êtes derrière un pare-feu avec un proxy)",
  "Proxy (falls Sie hinter einer Firewall mit Proxy sitzen)", "Прокси (если вы за брандмауэром с прокси-сервером)",
  "Proxy (se sei dietro un firewall con un proxy)", "Proxy (si estás detrás de un cortafuegos con proxy)")
t("General Preferences", "Préférences générales", "Allgemeine Einstellungen", "Общие настройки", "Preferenze generali", "Preferencias generales")
t("Macintosh-Windows-Linux", "Macintosh-Windows-Linux", "Macintosh-Windows-Linux", "Macintosh-Windows-Linux", "Macintosh-Windows-Linux", "Macintosh-Windows-Linux")
t("Operating System to download Velorn for:|(Install and copy the entire Velorn folder to another computer if you like)",
  "Système d'exploitation pour lequel télécharger Velorn :|(Vous pouvez ensuite copier tout le dossier Velorn sur un autre ordinateur)",
  "Betriebssystem, für das Velorn geladen wird:|(Installieren Sie und kopieren Sie dann den ganzen Velorn-Ordner auf einen anderen Computer, wenn Sie möchten)",
  "Операционная система, для которой загружать Velorn:|(После установки можно скопировать всю папку Velorn на другой компьютер)",
  "Sistema operativo per cui scaricare Velorn:|(Se vuoi, installa e poi copia l'intera cartella di Velorn su un altro computer)",
  "Sistema operativo para el que descargar Velorn:|(Si quieres, instala y copia luego toda la carpeta de Velorn a otro ordenador)")
t("|Log installer actions. Turn this on to output the installer file downloads and stuff to the file log.txt.",
  "|Journal de l'installateur. Activez cette option pour consigner les téléchargements de fichiers et le reste dans le fichier log.txt.",
  "|Aktionen des Installers protokollieren. Schalten Sie dies ein, um die Downloads und alles Weitere in die Datei log.txt zu schreiben.",
  "|Вести журнал установщика. Включите, чтобы загрузки файлов и прочие действия записывались в файл log.txt.",
  "|Registra le azioni dell'installatore. Attivalo per scrivere i download dei file e il resto nel file log.txt.",
  "|Registrar las acciones del instalador. Actívalo para anotar las descargas de archivos y demás en el archivo log.txt.")
t("-proxy host", "-hôte proxy", "-Proxy-Host", "-сервер", "-server", "-servidor")
t("-proxy port", "-port proxy", "-Proxy-Port", "-порт", "-porta", "-puerto")

# ---- alerts and questions of the engine and the shell
t("Understood", "Compris", "Verstanden", "Понятно", "Ho capito", "Entendido")
t("OK", "OK", "OK", "ОК", "OK", "Aceptar")
t("Cancel", "Annuler", "Abbrechen", "Отменить", "Annulla", "Cancelar")
t("There is a newer version of the Velorn web updater available.",
  "Une version plus récente du programme de mise à jour web de Velorn est disponible.",
  "Eine neuere Version des Velorn-Web-Updaters ist verfügbar.",
  "Доступна более новая версия программы веб-обновления Velorn.",
  "È disponibile una versione più recente dell'aggiornamento web di Velorn.",
  "Hay una versión más reciente del actualizador web de Velorn.")
t("I will take you to the web page where you can downoad it.",
  "Je vais vous ouvrir la page web où vous pourrez la télécharger.",
  "Ich öffne Ihnen die Webseite, auf der Sie sie herunterladen können.",
  "Я открою веб-страницу, где её можно загрузить.",
  "Ti porterò alla pagina web da cui puoi scaricarla.",
  "Te llevaré a la página web donde puedes descargarla.")
t("OK I am checking the Quorrel servers and I am finding file formats that are newer than I can understand!",
  "Je consulte les serveurs Quorrel et j'y trouve des formats de fichiers plus récents que ceux que je sais lire !",
  "Ich prüfe die Quorrel-Server und finde Dateiformate, die neuer sind, als ich verstehe!",
  "Я проверяю серверы Quorrel и нахожу форматы файлов новее тех, что я умею читать!",
  "Sto controllando i server Quorrel e trovo formati di file più recenti di quelli che so leggere!",
  "Estoy revisando los servidores de Quorrel y encuentro formatos de archivo más nuevos de los que sé leer.")
t("In other words, you need to get a new installer!",
  "Autrement dit, il vous faut un nouvel installateur !",
  "Mit anderen Worten: Sie brauchen einen neuen Installer!",
  "Иными словами, вам нужен новый установщик!",
  "In altre parole, ti serve un nuovo programma di installazione!",
  "En otras palabras, necesitas un instalador nuevo.")
t("No problem... grab it at the download section of %1:site name%.",
  "Pas de souci... vous le trouverez dans la rubrique Téléchargements de %1:site name%.",
  "Kein Problem... Sie finden ihn im Download-Bereich von %1:site name%.",
  "Не беда... возьмите его в разделе загрузок на %1:site name%.",
  "Nessun problema... lo trovi nella sezione download di %1:site name%.",
  "No hay problema... lo encontrarás en la sección de descargas de %1:site name%.")
t("The installer cannot extract a file.", "L'installateur ne parvient pas à extraire un fichier.",
  "Der Installer kann eine Datei nicht entpacken.", "Установщику не удаётся распаковать файл.",
  "Il programma di installazione non riesce a estrarre un file.", "El instalador no puede extraer un archivo.")
t("Error: ", "Erreur : ", "Fehler: ", "Ошибка: ", "Errore: ", "Error: ")
t("Compressed File: ", "Fichier compressé : ", "Komprimierte Datei: ", "Сжатый файл: ", "File compresso: ", "Archivo comprimido: ")
t("Destination: ", "Destination : ", "Ziel: ", "Куда: ", "Destinazione: ", "Destino: ")
t("The installer cannot write into this copy of Velorn, so it cannot download anything into it.",
  "L'installateur ne peut pas écrire dans cette copie de Velorn : il ne peut donc rien y télécharger.",
  "Der Installer kann nicht in diese Kopie von Velorn schreiben und daher nichts in sie herunterladen.",
  "Установщик не может записывать в эту копию Velorn, поэтому ничего не может в неё загрузить.",
  "Il programma di installazione non può scrivere in questa copia di Velorn, quindi non può scaricarvi nulla.",
  "El instalador no puede escribir en esta copia de Velorn, así que no puede descargar nada en ella.")
t("The installer cannot save a downloaded file.",
  "L'installateur ne parvient pas à enregistrer un fichier téléchargé.",
  "Der Installer kann eine heruntergeladene Datei nicht speichern.",
  "Установщику не удаётся сохранить загруженный файл.",
  "Il programma di installazione non riesce a salvare un file scaricato.",
  "El instalador no puede guardar un archivo descargado.")
t("Downloaded File: ", "Fichier téléchargé : ", "Heruntergeladene Datei: ", "Загруженный файл: ", "File scaricato: ", "Archivo descargado: ")
t("The installed file does not match its published checksum.",
  "Le fichier installé ne correspond pas à sa somme de contrôle publiée.",
  "Die installierte Datei stimmt nicht mit ihrer veröffentlichten Prüfsumme überein.",
  "Установленный файл не совпадает с опубликованной контрольной суммой.",
  "Il file installato non corrisponde al checksum pubblicato.",
  "El archivo instalado no coincide con su suma de comprobación publicada.")
t("%1:path% leads out of the copy through the link %2:link%, which the update does not write through. The update stopped.",
  "%1:path% sort de la copie par le lien %2:link%, à travers lequel la mise à jour n'écrit pas. La mise à jour s'est arrêtée.",
  "%1:path% führt über die Verknüpfung %2:link% aus der Kopie hinaus, und durch diese Verknüpfung schreibt das Update nicht. Das Update wurde angehalten.",
  "%1:path% ведёт за пределы копии через ссылку %2:link%, через которую обновление не записывает файлы. Обновление остановлено.",
  "%1:path% esce dalla copia attraverso il collegamento %2:link%, attraverso il quale l'aggiornamento non scrive. L'aggiornamento si è interrotto.",
  "%1:path% sale de la copia a través del enlace %2:link%, a través del cual la actualización no escribe. La actualización se detuvo.")
t("Could not delete a file that I no longer want to have!",
  "Impossible de supprimer un fichier dont je n'ai plus besoin !",
  "Eine Datei, die ich nicht mehr brauche, ließ sich nicht löschen!",
  "Не удалось удалить файл, который больше не нужен!",
  "Non riesco a eliminare un file che non mi serve più!",
  "No pude eliminar un archivo que ya no necesito.")
t("Server is not responding normally.", "Le serveur ne répond pas normalement.",
  "Der Server antwortet nicht normal.", "Сервер отвечает не так, как обычно.",
  "Il server non risponde normalmente.", "El servidor no responde con normalidad.")
t("I am unable to install or update Velorn. An error occurred while creating new folders. Make sure you are installing to a directory that you have access to!",
  "Je ne peux pas installer ni mettre à jour Velorn. Une erreur est survenue lors de la création de nouveaux dossiers. Vérifiez que vous installez dans un dossier auquel vous avez accès !",
  "Ich kann Velorn nicht installieren oder aktualisieren. Beim Anlegen neuer Ordner ist ein Fehler aufgetreten. Installieren Sie bitte in einen Ordner, auf den Sie Zugriff haben!",
  "Не удаётся установить или обновить Velorn: при создании новых папок произошла ошибка. Убедитесь, что вы устанавливаете в папку, к которой у вас есть доступ!",
  "Non riesco a installare o aggiornare Velorn. Si è verificato un errore durante la creazione di nuove cartelle. Assicurati di installare in una cartella a cui hai accesso!",
  "No puedo instalar ni actualizar Velorn. Se produjo un error al crear carpetas nuevas. Asegúrate de instalar en una carpeta a la que tengas acceso.")
t("Install Location: ", "Emplacement de l'installation : ", "Installationsort: ", "Место установки: ", "Percorso di installazione: ", "Ubicación de la instalación: ")
t("Install Path:", "Chemin d'installation :", "Installationspfad:", "Путь установки:", "Percorso:", "Ruta de instalación:")
t("I am about to install:", "Je vais installer :", "Ich werde Folgendes installieren:", "Сейчас будет установлен:", "Sto per installare:", "Voy a instalar:")
t("I am about to DELETE:", "Je vais SUPPRIMER :", "Ich werde Folgendes LÖSCHEN:", "Сейчас будет УДАЛЁН:", "Sto per ELIMINARE:", "Voy a ELIMINAR:")
t("but it appears you have modified this file. What to do?",
  "mais il semble que vous ayez modifié ce fichier. Que faire ?",
  "aber Sie haben diese Datei offenbar verändert. Was soll geschehen?",
  "но, похоже, вы изменили этот файл. Что делать?",
  "ma sembra che tu abbia modificato questo file. Che cosa faccio?",
  "pero parece que has modificado este archivo. ¿Qué hago?")
t("because we no longer use this file, but it appears you have modified it. What to do?",
  "car nous n'utilisons plus ce fichier, mais il semble que vous l'ayez modifié. Que faire ?",
  "weil wir diese Datei nicht mehr verwenden, aber Sie haben sie offenbar verändert. Was soll geschehen?",
  "так как этот файл больше не используется, но, похоже, вы его изменили. Что делать?",
  "perché non usiamo più questo file, ma sembra che tu l'abbia modificato. Che cosa faccio?",
  "porque ya no usamos este archivo, pero parece que lo has modificado. ¿Qué hago?")
# The answers stand on buttons 160, 280 and 220 units wide: short capitals that fit them.
t("OVERWRITE THE OLD FILE", "REMPLACER CE FICHIER", "ALTE DATEI ERSETZEN", "ЗАМЕНИТЬ СТАРЫЙ ФАЙЛ", "SOVRASCRIVI IL FILE", "SOBRESCRIBIR ARCHIVO")
t("DELETE THE OLD FILE", "SUPPRIMER CE FICHIER", "ALTE DATEI LÖSCHEN", "УДАЛИТЬ СТАРЫЙ ФАЙЛ", "ELIMINA IL FILE", "ELIMINAR ARCHIVO")
t("KEEP THE OLD FILE", "GARDER CE FICHIER", "ALTE DATEI BEHALTEN", "ОСТАВИТЬ СТАРЫЙ ФАЙЛ", "MANTIENI IL FILE", "CONSERVAR ARCHIVO")
t("OVERWRITE EVERY OLD FILE IN THIS DIRECTORY", "REMPLACER TOUS LES FICHIERS DU DOSSIER",
  "ALLE ALTEN DATEIEN IM ORDNER ERSETZEN", "ЗАМЕНИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "SOVRASCRIVI TUTTI I FILE DELLA CARTELLA", "SOBRESCRIBIR TODOS EN ESTA CARPETA")
t("DELETE EVERY OLD FILE IN THIS DIRECTORY", "SUPPRIMER TOUS LES FICHIERS DU DOSSIER",
  "ALLE ALTEN DATEIEN IM ORDNER LÖSCHEN", "УДАЛИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "ELIMINA TUTTI I FILE DELLA CARTELLA", "ELIMINAR TODOS EN ESTA CARPETA")
t("KEEP EVERY OLD FILE IN THIS DIRECTORY", "GARDER TOUS LES FICHIERS DU DOSSIER",
  "ALLE ALTEN DATEIEN IM ORDNER BEHALTEN", "ОСТАВИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "MANTIENI TUTTI I FILE DELLA CARTELLA", "CONSERVAR TODOS EN ESTA CARPETA")
t("SAY INTENTIONS", "QUE VOULEZ-VOUS FAIRE ?", "WIE MÖCHTEN SIE VORGEHEN?", "ЧТО ДЕЛАТЬ?",
  "COSA VUOI FARE?", "¿QUÉ QUIERES HACER?")
t("CANCEL THE WHOLE INSTALLATION!", "ANNULER TOUTE L'INSTALLATION !", "GESAMTE INSTALLATION ABBRECHEN!",
  "ОТМЕНИТЬ ВСЮ УСТАНОВКУ!", "ANNULLA L'INTERA INSTALLAZIONE!", "¡CANCELAR TODA LA INSTALACIÓN!")

# ---- steps and titles of the demo and disc flows
t("Check Servers", "Vérification des serveurs", "Server prüfen", "Проверка серверов", "Controlla i server", "Comprobar servidores")
t("License", "Licence", "Lizenz", "Лицензия", "Licenza", "Licencia")
t("Install", "Installation", "Installieren", "Установка", "Installa", "Instalar")
t("Select Scenery", "Choix des décors", "Szenerie wählen", "Выбор сценерий", "Scegli gli scenari", "Elegir escenarios")
t("Select Velorn", "Choix de Velorn", "Velorn wählen", "Выбор Velorn", "Scegli Velorn", "Elegir Velorn")
t("Scan For Problems", "Recherche des problèmes", "Nach Fehlern suchen", "Поиск проблем", "Cerca i problemi", "Buscar problemas")
t("Confirm Repairs", "Confirmation", "Reparatur bestätigen", "Подтверждение", "Conferma le riparazioni", "Confirmar reparaciones")
t("Repair Velorn", "Réparer Velorn", "Velorn reparieren", "Восстановить Velorn", "Ripara Velorn", "Reparar Velorn")
t("Scan Existing Scenery", "Analyse des décors", "Szenerie prüfen", "Поиск сценерий", "Analizza gli scenari", "Examinar escenarios")
t("Select New Scenery", "Choix des nouveaux décors", "Neue Szenerie wählen", "Выбор новых сценерий", "Scegli i nuovi scenari", "Elegir escenarios nuevos")
t("Install Scenery", "Installation des décors", "Szenerie installieren", "Установка сценерий", "Installa gli scenari", "Instalar escenarios")
t("Velorn 10 Installer", "Installateur de Velorn 10", "Velorn 10 Installer", "Установщик Velorn 10", "Installazione di Velorn 10", "Instalador de Velorn 10")
t("Run Velorn", "Lancer Velorn", "Velorn starten", "Запуск Velorn", "Avvia Velorn", "Ejecutar Velorn")
t("Repair Velorn 10", "Réparer Velorn 10", "Velorn 10 reparieren", "Восстановление Velorn 10", "Ripara Velorn 10", "Reparar Velorn 10")
t("Scanning Velorn for Problems", "Recherche des problèmes de Velorn", "Velorn wird auf Fehler untersucht", "Поиск проблем в Velorn", "Ricerca dei problemi di Velorn", "Buscando problemas en Velorn")
t("Repairing Velorn", "Réparation de Velorn", "Velorn wird repariert", "Восстановление Velorn", "Riparazione di Velorn", "Reparando Velorn")
t("Finished Repairing Velorn.", "Réparation de Velorn terminée.", "Reparatur von Velorn abgeschlossen.", "Восстановление Velorn завершено.", "Riparazione di Velorn completata.", "Reparación de Velorn terminada.")
t("Select Velorn 10 to Add or Remove Scenery", "Choix de Velorn 10 pour ajouter ou supprimer des décors",
  "Velorn 10 zum Hinzufügen oder Entfernen von Szenerie wählen", "Выбор Velorn 10 для добавления или удаления сценерий",
  "Scegli Velorn 10 per aggiungere o rimuovere scenari", "Elige Velorn 10 para añadir o quitar escenarios")
t("Scanning Velorn 10 for Installed Scenery", "Recherche des décors installés dans Velorn 10",
  "Installierte Szenerie von Velorn 10 wird gesucht", "Поиск установленных сценерий Velorn 10",
  "Ricerca degli scenari installati in Velorn 10", "Buscando escenarios instalados en Velorn 10")
t("Installing New Scenery", "Installation des nouveaux décors", "Neue Szenerie wird installiert", "Установка новых сценерий", "Installazione dei nuovi scenari", "Instalando escenarios nuevos")
t("Finished With Add/Remove Scenery", "Ajout et suppression de décors terminés", "Hinzufügen/Entfernen von Szenerie abgeschlossen",
  "Добавление и удаление сценерий завершено", "Aggiunta e rimozione degli scenari completate", "Adición y eliminación de escenarios terminada")
t("Installing Velorn", "Installation de Velorn", "Velorn wird installiert", "Установка Velorn", "Installazione di Velorn", "Instalando Velorn")
t("Finished Installing Velorn", "Installation de Velorn terminée", "Installation von Velorn abgeschlossen", "Установка Velorn завершена", "Installazione di Velorn completata", "Instalación de Velorn terminada")
t("Finshed Web Demo Install", "Installation de la démo web terminée", "Installation der Web-Demo abgeschlossen",
  "Установка веб-демоверсии завершена", "Installazione della demo web completata", "Instalación de la demo web terminada")
t("Pick Install Destination for %1:install%.", "Choisissez où installer %1:install%.", "Installationsziel für %1:install% wählen.",
  "Выберите, куда установить %1:install%.", "Scegli dove installare %1:install%.", "Elige dónde instalar %1:install%.")
t("End User License Agreement", "Contrat de licence utilisateur final", "Endbenutzer-Lizenzvertrag",
  "Лицензионное соглашение с конечным пользователем", "Contratto di licenza con l'utente finale", "Contrato de licencia de usuario final")
t("Installing Velorn - Please Change DVDs", "Installation de Velorn - Veuillez changer de DVD", "Velorn wird installiert - Bitte DVD wechseln",
  "Установка Velorn - смените DVD", "Installazione di Velorn - Cambia DVD", "Instalando Velorn - Cambia de DVD")
t("Installing Velorn - Checking DVD...", "Installation de Velorn - Vérification du DVD...", "Velorn wird installiert - DVD wird geprüft...",
  "Установка Velorn - проверка DVD...", "Installazione di Velorn - Controllo del DVD...", "Instalando Velorn - Comprobando el DVD...")
t("Repairing Velorn - Please Change DVDs", "Réparation de Velorn - Veuillez changer de DVD", "Velorn wird repariert - Bitte DVD wechseln",
  "Восстановление Velorn - смените DVD", "Riparazione di Velorn - Cambia DVD", "Reparando Velorn - Cambia de DVD")
t("Repairing Velorn - Checking DVD", "Réparation de Velorn - Vérification du DVD", "Velorn wird repariert - DVD wird geprüft",
  "Восстановление Velorn - проверка DVD", "Riparazione di Velorn - Controllo del DVD", "Reparando Velorn - Comprobando el DVD")
t("Installing Scenery - Please change DVDs", "Installation des décors - Veuillez changer de DVD", "Szenerie-Installation - Bitte DVD wechseln",
  "Установка сценерий - смените DVD", "Installazione degli scenari - Cambia DVD", "Instalando escenarios - Cambia de DVD")
t("Installing Scenery - Verifying DVD", "Installation des décors - Vérification du DVD", "Szenerie-Installation - DVD wird geprüft",
  "Установка сценерий - проверка DVD", "Installazione degli scenari - Verifica del DVD", "Instalando escenarios - Verificando el DVD")

# ---- the web demo
t("I will guide you through the process of installing the web demo of Velorn 10.",
  "Je vais vous guider pas à pas pour installer la démo web de Velorn 10.",
  "Ich führe Sie Schritt für Schritt durch die Installation der Web-Demo von Velorn 10.",
  "Я проведу вас через все шаги установки веб-демоверсии Velorn 10.",
  "Ti guiderò passo dopo passo nell'installazione della demo web di Velorn 10.",
  "Te guiaré paso a paso para instalar la demo web de Velorn 10.")
t("\n\nWarning: you already have Velorn 10 installed on this computer. Are you sure you want to install a new demo copy of Velorn 10?",
  "\n\nAttention : Velorn 10 est déjà installé sur cet ordinateur. Voulez-vous vraiment installer une nouvelle copie de démonstration de Velorn 10 ?",
  "\n\nAchtung: Velorn 10 ist auf diesem Computer bereits installiert. Möchten Sie wirklich eine neue Demo-Kopie von Velorn 10 installieren?",
  "\n\nВнимание: Velorn 10 уже установлен на этом компьютере. Вы действительно хотите установить ещё одну копию демоверсии Velorn 10?",
  "\n\nAttenzione: Velorn 10 è già installato su questo computer. Vuoi davvero installare una nuova copia demo di Velorn 10?",
  "\n\nAtención: ya tienes Velorn 10 instalado en este ordenador. ¿Seguro que quieres instalar una nueva copia de demostración de Velorn 10?")
t("|Get the new beta as a demo if available. Leave this off unless you want to participate in the Velorn beta program!",
  "|Obtenir la nouvelle bêta en démo si elle est disponible. Laissez cette case décochée, sauf si vous voulez participer au programme bêta de Velorn !",
  "|Die neue Betaversion als Demo holen, falls verfügbar. Lassen Sie dies aus, außer Sie möchten am Velorn-Betaprogramm teilnehmen!",
  "|Получить новую бета-версию в виде демо, если она есть. Не включайте, если не хотите участвовать в бета-программе Velorn!",
  "|Scarica la nuova beta come demo, se disponibile. Lascia disattivato, a meno che tu non voglia partecipare al programma beta di Velorn!",
  "|Obtener la nueva beta como demo si está disponible. Déjalo desactivado salvo que quieras participar en el programa beta de Velorn.")
t("I am contacting the Velorn web site to find a demo server.",
  "Je contacte le site web de Velorn pour trouver un serveur de démo.",
  "Ich verbinde mich mit der Velorn-Website, um einen Demo-Server zu finden.",
  "Связываюсь с сайтом Velorn, чтобы найти сервер демоверсии.",
  "Sto contattando il sito web di Velorn per trovare un server della demo.",
  "Estoy contactando con el sitio web de Velorn para encontrar un servidor de la demo.")
t("I am downloading demo info from %1:server name%.",
  "Je télécharge les informations de la démo depuis %1:server name%.",
  "Ich lade die Demo-Informationen von %1:server name% herunter.",
  "Загружаю сведения о демоверсии с %1:server name%.",
  "Sto scaricando le informazioni sulla demo da %1:server name%.",
  "Estoy descargando la información de la demo desde %1:server name%.")
t("I am processing information about the available demo.",
  "Je traite les informations sur la démo disponible.",
  "Ich verarbeite die Informationen über die verfügbare Demo.",
  "Обрабатываю сведения о доступной демоверсии.",
  "Sto elaborando le informazioni sulla demo disponibile.",
  "Estoy procesando la información sobre la demo disponible.")
t("%1:install name% Demo", "Démo %1:install name%", "%1:install name% Demo", "Демо %1:install name%", "%1:install name% Demo", "Demo de %1:install name%")
t("Pick a folder to install the Velorn 10 demo into.",
  "Choisissez le dossier où installer la démo de Velorn 10.",
  "Wählen Sie einen Ordner für die Demo von Velorn 10.",
  "Выберите папку для установки демоверсии Velorn 10.",
  "Scegli una cartella in cui installare la demo di Velorn 10.",
  "Elige una carpeta donde instalar la demo de Velorn 10.")
t("You have enough free disk space to install the Velorn 10 demo at this location.",
  "Vous avez assez d'espace disque libre pour installer la démo de Velorn 10 à cet emplacement.",
  "Sie haben genug freien Speicherplatz, um die Demo von Velorn 10 an diesem Ort zu installieren.",
  "Свободного места на диске достаточно для установки демоверсии Velorn 10 в эту папку.",
  "Hai abbastanza spazio libero su disco per installare la demo di Velorn 10 in questa posizione.",
  "Tienes suficiente espacio libre en disco para instalar la demo de Velorn 10 en esta ubicación.")
t("You do not have enough free disk space to install the Velorn 10 demo at this location. You can install to a different location, or save disk space by installing only some of the global scenery.",
  "Vous n'avez pas assez d'espace disque libre pour installer la démo de Velorn 10 à cet emplacement. Vous pouvez l'installer ailleurs, ou économiser de l'espace en n'installant qu'une partie des décors mondiaux.",
  "Sie haben nicht genug freien Speicherplatz, um die Demo von Velorn 10 an diesem Ort zu installieren. Sie können an einem anderen Ort installieren oder Platz sparen, indem Sie nur einen Teil der globalen Szenerie installieren.",
  "Свободного места на диске недостаточно для установки демоверсии Velorn 10 в эту папку. Можно выбрать другое место или сэкономить место, установив только часть глобальных сценерий.",
  "Non hai abbastanza spazio libero su disco per installare la demo di Velorn 10 in questa posizione. Puoi installarla altrove oppure risparmiare spazio installando solo una parte degli scenari globali.",
  "No tienes suficiente espacio libre en disco para instalar la demo de Velorn 10 en esta ubicación. Puedes instalarla en otra ubicación o ahorrar espacio instalando solo parte de los escenarios globales.")
t("\n\nWaiting to download from %1:server%.",
  "\n\nEn attente du téléchargement depuis %1:server%.",
  "\n\nWarte auf den Download von %1:server%.",
  "\n\nОжидание загрузки с %1:server%.",
  "\n\nIn attesa di scaricare da %1:server%.",
  "\n\nEsperando para descargar desde %1:server%.")
t("Are you sure you want to cancel the installation? This will delete the partially installed copy of the Velorn 10 demo.",
  "Voulez-vous vraiment annuler l'installation ? La copie partiellement installée de la démo de Velorn 10 sera supprimée.",
  "Möchten Sie die Installation wirklich abbrechen? Die teilweise installierte Kopie der Demo von Velorn 10 wird dann gelöscht.",
  "Вы действительно хотите отменить установку? Частично установленная копия демоверсии Velorn 10 будет удалена.",
  "Vuoi davvero annullare l'installazione? La copia parzialmente installata della demo di Velorn 10 verrà eliminata.",
  "¿Seguro que quieres cancelar la instalación? Se eliminará la copia parcialmente instalada de la demo de Velorn 10.")
t("the demo installation and delete partial installation.",
  "l'installation de la démo et supprimer la copie partielle.",
  "die Demo-Installation; die unvollständige Kopie wird gelöscht.",
  "установку демоверсии и удалить частичную копию.",
  "l'installazione della demo ed elimina la copia parziale.",
  "la instalación de la demo y eliminar la copia parcial.")
t("the demo installation process.", "l'installation de la démo.", "die Demo-Installation.", "установку демоверсии.", "l'installazione della demo.", "la instalación de la demo.")
t("There were problem installing the Velorn 10 web demo - it may not be usable.",
  "L'installation de la démo web de Velorn 10 a rencontré des problèmes ; elle risque d'être inutilisable.",
  "Bei der Installation der Web-Demo von Velorn 10 sind Probleme aufgetreten - sie ist möglicherweise nicht nutzbar.",
  "При установке веб-демоверсии Velorn 10 возникли проблемы - возможно, она не будет работать.",
  "Si sono verificati problemi durante l'installazione della demo web di Velorn 10: potrebbe non essere utilizzabile.",
  "Hubo problemas al instalar la demo web de Velorn 10; es posible que no se pueda usar.")
t("I have finished installing the Velorn 10 web demo at: %1:file path%.",
  "J'ai terminé l'installation de la démo web de Velorn 10 dans : %1:file path%.",
  "Ich habe die Web-Demo von Velorn 10 fertig installiert in: %1:file path%.",
  "Веб-демоверсия Velorn 10 установлена в: %1:file path%.",
  "Ho finito di installare la demo web di Velorn 10 in: %1:file path%.",
  "He terminado de instalar la demo web de Velorn 10 en: %1:file path%.")
t("Fly Velorn 10 Now", "Voler avec Velorn 10", "Jetzt mit Velorn 10 fliegen", "Запустить Velorn 10", "Vola con Velorn 10 ora", "Volar con Velorn 10 ahora")

# ---- choosing where a new copy goes (demo and disc)
t("Change Destination", "Changer de destination", "Ziel ändern", "Изменить папку", "Cambia destinazione", "Cambiar destino")
t("Install Name:", "Nom de l'installation :", "Installationsname:", "Имя установки:", "Nome dell'installazione:", "Nombre de la instalación:")
t("Pick a folder to install Velorn 10 into.",
  "Choisissez le dossier où installer Velorn 10.",
  "Wählen Sie einen Ordner für die Installation von Velorn 10.",
  "Выберите папку для установки Velorn 10.",
  "Scegli una cartella in cui installare Velorn 10.",
  "Elige una carpeta donde instalar Velorn 10.")
t("Please pick the folder to install into with Change Destination.",
  "Choisissez le dossier d'installation avec le bouton Changer de destination.",
  "Bitte wählen Sie den Zielordner mit der Schaltfläche Ziel ändern.",
  "Выберите папку для установки кнопкой «Изменить папку».",
  "Scegli la cartella di installazione con il pulsante Cambia destinazione.",
  "Elige la carpeta de instalación con el botón Cambiar destino.")
t("Please pick a name for your Velorn 10 installation...",
  "Veuillez choisir un nom pour votre installation de Velorn 10...",
  "Bitte wählen Sie einen Namen für Ihre Installation von Velorn 10...",
  "Придумайте имя для вашей установки Velorn 10...",
  "Scegli un nome per la tua installazione di Velorn 10...",
  "Elige un nombre para tu instalación de Velorn 10...")
t("This name cannot be used for a folder. Please pick a name that does not begin with a period and holds no slash (/) and no control characters.",
  "Ce nom ne peut pas servir de nom de dossier. Choisissez un nom qui ne commence pas par un point et ne contient ni barre oblique (/) ni caractère de contrôle.",
  "Dieser Name kann nicht für einen Ordner verwendet werden. Bitte wählen Sie einen Namen, der nicht mit einem Punkt beginnt und weder einen Schrägstrich (/) noch Steuerzeichen enthält.",
  "Такое имя нельзя дать папке. Выберите имя, которое не начинается с точки и не содержит косой черты (/) и управляющих символов.",
  "Questo nome non può essere usato per una cartella. Scegli un nome che non inizi con un punto e non contenga barre (/) né caratteri di controllo.",
  "Este nombre no se puede usar para una carpeta. Elige un nombre que no empiece por un punto y que no contenga barras (/) ni caracteres de control.")
t("The folder '%1:install name%' already exists inside the folder '%2:parent folder%'.\n\nPlease change the install name or destination.",
  "Le dossier « %1:install name% » existe déjà dans le dossier « %2:parent folder% ».\n\nVeuillez changer le nom de l'installation ou la destination.",
  "Der Ordner '%1:install name%' ist im Ordner '%2:parent folder%' bereits vorhanden.\n\nBitte ändern Sie den Installationsnamen oder das Ziel.",
  "Папка «%1:install name%» уже есть в папке «%2:parent folder%».\n\nИзмените имя установки или папку назначения.",
  "La cartella '%1:install name%' esiste già nella cartella '%2:parent folder%'.\n\nCambia il nome dell'installazione o la destinazione.",
  "La carpeta '%1:install name%' ya existe dentro de la carpeta '%2:parent folder%'.\n\nCambia el nombre de la instalación o el destino.")
t("I will create the folder '%1:install name%' inside the folder '%2:parent folder%'.",
  "Je vais créer le dossier « %1:install name% » dans le dossier « %2:parent folder% ».",
  "Ich lege den Ordner '%1:install name%' im Ordner '%2:parent folder%' an.",
  "Я создам папку «%1:install name%» в папке «%2:parent folder%».",
  "Creerò la cartella '%1:install name%' nella cartella '%2:parent folder%'.",
  "Crearé la carpeta '%1:install name%' dentro de la carpeta '%2:parent folder%'.")
t("\n\n(The folder %1:install name% will appear on your desktop.)",
  "\n\n(Le dossier %1:install name% apparaîtra sur votre bureau.)",
  "\n\n(Der Ordner %1:install name% erscheint auf Ihrem Schreibtisch.)",
  "\n\n(Папка %1:install name% появится на рабочем столе.)",
  "\n\n(La cartella %1:install name% apparirà sulla tua scrivania.)",
  "\n\n(La carpeta %1:install name% aparecerá en tu escritorio.)")
t("You have enough free disk space to install Velorn 10 at this location.",
  "Vous avez assez d'espace disque libre pour installer Velorn 10 à cet emplacement.",
  "Sie haben genug freien Speicherplatz, um Velorn 10 an diesem Ort zu installieren.",
  "Свободного места на диске достаточно для установки Velorn 10 в эту папку.",
  "Hai abbastanza spazio libero su disco per installare Velorn 10 in questa posizione.",
  "Tienes suficiente espacio libre en disco para instalar Velorn 10 en esta ubicación.")
t("You do not have enough free disk space to install Velorn 10 at this location.  You can install to a different location, or save disk space by installing only some of the global scenery.",
  "Vous n'avez pas assez d'espace disque libre pour installer Velorn 10 à cet emplacement.  Vous pouvez l'installer ailleurs, ou économiser de l'espace en n'installant qu'une partie des décors mondiaux.",
  "Sie haben nicht genug freien Speicherplatz, um Velorn 10 an diesem Ort zu installieren.  Sie können an einem anderen Ort installieren oder Platz sparen, indem Sie nur einen Teil der globalen Szenerie installieren.",
  "Свободного места на диске недостаточно для установки Velorn 10 в эту папку.  Можно выбрать другое место или сэкономить место, установив только часть глобальных сценерий.",
  "Non hai abbastanza spazio libero su disco per installare Velorn 10 in questa posizione.  Puoi installarlo altrove oppure risparmiare spazio installando solo una parte degli scenari globali.",
  "No tienes suficiente espacio libre en disco para instalar Velorn 10 en esta ubicación.  Puedes instalarlo en otra ubicación o ahorrar espacio instalando solo parte de los escenarios globales.")

# ---- the licence
t("Please read the following license agreement. Scroll down to see all of it.",
  "Veuillez lire le contrat de licence ci-dessous. Faites défiler le texte pour le lire en entier.",
  "Bitte lesen Sie den folgenden Lizenzvertrag. Scrollen Sie nach unten, um ihn ganz zu sehen.",
  "Прочтите лицензионное соглашение. Прокрутите текст вниз, чтобы увидеть его целиком.",
  "Leggi il seguente contratto di licenza. Scorri verso il basso per vederlo tutto.",
  "Lee el siguiente contrato de licencia. Desplázate hacia abajo para verlo completo.")
t("The license agreement could not be read.",
  "Impossible de lire le contrat de licence.",
  "Der Lizenzvertrag konnte nicht gelesen werden.",
  "Не удалось прочитать лицензионное соглашение.",
  "Impossibile leggere il contratto di licenza.",
  "No se pudo leer el contrato de licencia.")
t("|I have read and I accept the terms of this license agreement.",
  "|J'ai lu et j'accepte les termes de ce contrat de licence.",
  "|Ich habe die Bedingungen dieses Lizenzvertrags gelesen und akzeptiere sie.",
  "|Я прочитал(а) условия этого лицензионного соглашения и принимаю их.",
  "|Ho letto e accetto i termini di questo contratto di licenza.",
  "|He leído y acepto los términos de este contrato de licencia.")

# ---- the disc menu
t("Please insert Velorn 10 DVD number one to begin.",
  "Veuillez insérer le DVD numéro un de Velorn 10 pour commencer.",
  "Bitte legen Sie zum Beginnen die DVD Nummer eins von Velorn 10 ein.",
  "Чтобы начать, вставьте первый DVD Velorn 10.",
  "Per iniziare, inserisci il DVD numero uno di Velorn 10.",
  "Para empezar, inserta el DVD número uno de Velorn 10.")
t("This DVD does not appear to be an Velorn 10 DVD.",
  "Ce DVD ne semble pas être un DVD de Velorn 10.",
  "Diese DVD scheint keine DVD von Velorn 10 zu sein.",
  "Похоже, это не DVD Velorn 10.",
  "Questo DVD non sembra essere un DVD di Velorn 10.",
  "Este DVD no parece ser un DVD de Velorn 10.")
t("Welcome to the Velorn 10 Installer.  I will guide you through the process of installing %1:install name%.",
  "Bienvenue dans l'installateur de Velorn 10.  Je vais vous guider pas à pas pour installer %1:install name%.",
  "Willkommen beim Installer von Velorn 10.  Ich führe Sie Schritt für Schritt durch die Installation von %1:install name%.",
  "Добро пожаловать в установщик Velorn 10.  Я проведу вас через все шаги установки %1:install name%.",
  "Benvenuto nel programma di installazione di Velorn 10.  Ti guiderò passo dopo passo nell'installazione di %1:install name%.",
  "Te damos la bienvenida al instalador de Velorn 10.  Te guiaré paso a paso para instalar %1:install name%.")
t("This DVD (%1:dvd name%) contains global scenery.  You must install the sim before you install the global scenery.",
  "Ce DVD (%1:dvd name%) contient des décors mondiaux.  Vous devez installer le simulateur avant d'installer les décors mondiaux.",
  "Diese DVD (%1:dvd name%) enthält globale Szenerie.  Sie müssen den Simulator installieren, bevor Sie die globale Szenerie installieren.",
  "Этот DVD (%1:dvd name%) содержит глобальные сценерии.  Сначала установите симулятор, а затем глобальные сценерии.",
  "Questo DVD (%1:dvd name%) contiene scenari globali.  Devi installare il simulatore prima di installare gli scenari globali.",
  "Este DVD (%1:dvd name%) contiene escenarios globales.  Debes instalar el simulador antes de instalar los escenarios globales.")
t("You already have Velorn 10 installed on this computer.  What would you like to do?",
  "Velorn 10 est déjà installé sur cet ordinateur.  Que voulez-vous faire ?",
  "Velorn 10 ist auf diesem Computer bereits installiert.  Was möchten Sie tun?",
  "Velorn 10 уже установлен на этом компьютере.  Что вы хотите сделать?",
  "Velorn 10 è già installato su questo computer.  Che cosa vuoi fare?",
  "Ya tienes Velorn 10 instalado en este ordenador.  ¿Qué quieres hacer?")
t("Run Velorn Now", "Lancer Velorn maintenant", "Velorn jetzt starten", "Запустить Velorn", "Avvia Velorn ora", "Ejecutar Velorn ahora")
t("Add Or Remove Scenery", "Ajouter ou supprimer des décors", "Szenerie hinzufügen/entfernen", "Добавить или удалить сценерии", "Aggiungi o rimuovi scenari", "Añadir o quitar escenarios")
t("Install A Second Copy of Velorn", "Installer une deuxième copie de Velorn", "Zweite Kopie von Velorn installieren", "Установить вторую копию Velorn", "Installa una seconda copia di Velorn", "Instalar otra copia de Velorn")
t("Please pick which copy of Velorn 10 you would like to run.",
  "Veuillez choisir la copie de Velorn 10 à lancer.",
  "Bitte wählen Sie die Kopie von Velorn 10, die gestartet werden soll.",
  "Выберите копию Velorn 10, которую нужно запустить.",
  "Seleziona la copia di Velorn 10 che vuoi avviare.",
  "Selecciona la copia de Velorn 10 que quieres ejecutar.")
t("DVD scan: The installer cannot extract a file.",
  "Lecture du DVD : l'installateur ne parvient pas à extraire un fichier.",
  "DVD-Prüfung: Der Installer kann eine Datei nicht entpacken.",
  "Чтение DVD: установщику не удаётся распаковать файл.",
  "Lettura del DVD: il programma di installazione non riesce a estrarre un file.",
  "Lectura del DVD: el instalador no puede extraer un archivo.")
t("Error: %1:message%.", "Erreur : %1:message%.", "Fehler: %1:message%.", "Ошибка: %1:message%.", "Errore: %1:message%.", "Error: %1:message%.")
t("Compressed File: %1:file%.", "Fichier compressé : %1:file%.", "Komprimierte Datei: %1:file%.", "Сжатый файл: %1:file%.", "File compresso: %1:file%.", "Archivo comprimido: %1:file%.")
t("Destination Path: %1:file%.", "Chemin de destination : %1:file%.", "Zielpfad: %1:file%.", "Путь назначения: %1:file%.", "Percorso di destinazione: %1:file%.", "Ruta de destino: %1:file%.")

# ---- the disc install
t("Please pick the scenery you would like to install now.  You can use this installer to add more scenery or remove scenery later.  If you fly into an area with no scenery installed, you will see only ocean.\n\nClick on the world map to pick select regions to install.",
  "Choisissez les décors à installer maintenant.  Vous pourrez ajouter ou supprimer des décors plus tard avec cet installateur.  Si vous survolez une région sans décors installés, vous ne verrez que l'océan.\n\nCliquez sur la carte du monde pour choisir les régions à installer.",
  "Wählen Sie die Szenerie, die jetzt installiert werden soll.  Mit diesem Installer können Sie später Szenerie hinzufügen oder entfernen.  In Gebieten ohne installierte Szenerie sehen Sie nur Ozean.\n\nKlicken Sie auf die Weltkarte, um die zu installierenden Regionen auszuwählen.",
  "Выберите сценерии для установки.  Позже этим установщиком их можно добавить или удалить.  Над районом без установленных сценерий вы увидите только океан.\n\nЩёлкайте по карте мира, чтобы выбрать регионы для установки.",
  "Scegli gli scenari da installare ora.  Potrai aggiungere o rimuovere scenari più tardi con questo programma di installazione.  Se voli in una zona senza scenari installati, vedrai solo oceano.\n\nFai clic sulla mappa del mondo per scegliere le regioni da installare.",
  "Elige los escenarios que quieres instalar ahora.  Más adelante puedes usar este instalador para añadir o quitar escenarios.  Si vuelas sobre una zona sin escenarios instalados, solo verás océano.\n\nHaz clic en el mapa del mundo para elegir las regiones que quieres instalar.")
t("You have enough free disk space to install Velorn 10 with the selected scenery.",
  "Vous avez assez d'espace disque libre pour installer Velorn 10 avec les décors choisis.",
  "Sie haben genug freien Speicherplatz, um Velorn 10 mit der gewählten Szenerie zu installieren.",
  "Свободного места на диске достаточно для установки Velorn 10 с выбранными сценериями.",
  "Hai abbastanza spazio libero su disco per installare Velorn 10 con gli scenari scelti.",
  "Tienes suficiente espacio libre en disco para instalar Velorn 10 con los escenarios elegidos.")
t("You do not have enough free disk space to install Velorn 10 with the selected scenery; change the install location to another hard driver or select less scenery.",
  "Vous n'avez pas assez d'espace disque libre pour installer Velorn 10 avec les décors choisis ; installez-le sur un autre disque dur ou sélectionnez moins de décors.",
  "Sie haben nicht genug freien Speicherplatz, um Velorn 10 mit der gewählten Szenerie zu installieren; wählen Sie eine andere Festplatte als Installationsort oder weniger Szenerie.",
  "Свободного места на диске недостаточно для установки Velorn 10 с выбранными сценериями; выберите для установки другой диск или меньше сценерий.",
  "Non hai abbastanza spazio libero su disco per installare Velorn 10 con gli scenari scelti; installa su un altro disco rigido oppure seleziona meno scenari.",
  "No tienes suficiente espacio libre en disco para instalar Velorn 10 con los escenarios elegidos; instala en otro disco duro o elige menos escenarios.")
t("Are you sure you want to cancel the installation?  This will delete the partially installed copy of Velorn 10.",
  "Voulez-vous vraiment annuler l'installation ?  La copie partiellement installée de Velorn 10 sera supprimée.",
  "Möchten Sie die Installation wirklich abbrechen?  Die teilweise installierte Kopie von Velorn 10 wird dann gelöscht.",
  "Вы действительно хотите отменить установку?  Частично установленная копия Velorn 10 будет удалена.",
  "Vuoi davvero annullare l'installazione?  La copia parzialmente installata di Velorn 10 verrà eliminata.",
  "¿Seguro que quieres cancelar la instalación?  Se eliminará la copia parcialmente instalada de Velorn 10.")
t("the installation and delete partial installation.",
  "l'installation et supprimer la copie partielle.",
  "die Installation; die unvollständige Kopie wird gelöscht.",
  "установку и удалить частичную копию.",
  "l'installazione ed elimina la copia parziale.",
  "la instalación y eliminar la copia parcial.")
t("the installation process.", "l'installation en cours.", "den Installationsvorgang.", "процесс установки.", "il processo di installazione.", "el proceso de instalación.")
t("I am installing Velorn in %1:file path%.",
  "J'installe Velorn dans %1:file path%.",
  "Ich installiere Velorn in %1:file path%.",
  "Устанавливаю Velorn в %1:file path%.",
  "Sto installando Velorn in %1:file path%.",
  "Estoy instalando Velorn en %1:file path%.")
t("Installing: %1:file%", "Installation : %1:file%", "Installation: %1:file%", "Установка: %1:file%", "Installazione: %1:file%", "Instalando: %1:file%")
t("Finishing up...", "Finalisation...", "Wird abgeschlossen...", "Завершение...", "Completamento...", "Finalizando...")
t("Finishing Up...", "Finalisation...", "Wird abgeschlossen...", "Завершение...", "Completamento...", "Finalizando...")
t("An error occurred during installation:",
  "Une erreur s'est produite pendant l'installation :",
  "Bei der Installation ist ein Fehler aufgetreten:",
  "Во время установки произошла ошибка:",
  "Si è verificato un errore durante l'installazione:",
  "Se produjo un error durante la instalación:")
t("You can continue with the installation and attempt to repair the damaged files later, or you can cancel the installation.",
  "Vous pouvez poursuivre l'installation et tenter de réparer plus tard les fichiers endommagés, ou bien annuler l'installation.",
  "Sie können die Installation fortsetzen und später versuchen, die beschädigten Dateien zu reparieren, oder die Installation abbrechen.",
  "Можно продолжить установку и попробовать восстановить повреждённые файлы позже или отменить установку.",
  "Puoi continuare l'installazione e provare a riparare più tardi i file danneggiati, oppure annullare l'installazione.",
  "Puedes continuar con la instalación e intentar reparar más tarde los archivos dañados, o cancelar la instalación.")
t("the install.", "l'installation.", "die Installation.", "установку.", "l'installazione.", "la instalación.")
t("Installation was successful.", "L'installation a réussi.", "Die Installation war erfolgreich.", "Установка прошла успешно.", "L'installazione è riuscita.", "La instalación se realizó correctamente.")
t("There were errors during the install; your copy of Velorn may not be usable.\n\nYou can click Go Back and use the repair and add-remove scenery functions to try to reinstall any missing or damaged files.",
  "Des erreurs se sont produites pendant l'installation ; votre copie de Velorn risque d'être inutilisable.\n\nVous pouvez cliquer sur Retour et utiliser les fonctions de réparation et d'ajout ou de suppression de décors pour tenter de réinstaller les fichiers manquants ou endommagés.",
  "Bei der Installation sind Fehler aufgetreten; Ihre Kopie von Velorn ist möglicherweise nicht nutzbar.\n\nSie können auf Zurück klicken und mit den Funktionen zum Reparieren und zum Hinzufügen oder Entfernen von Szenerie versuchen, fehlende oder beschädigte Dateien neu zu installieren.",
  "Во время установки произошли ошибки; ваша копия Velorn, возможно, не будет работать.\n\nНажмите «Назад» и воспользуйтесь восстановлением или добавлением и удалением сценерий, чтобы переустановить недостающие или повреждённые файлы.",
  "Si sono verificati errori durante l'installazione; la tua copia di Velorn potrebbe non essere utilizzabile.\n\nPuoi fare clic su Indietro e usare le funzioni di riparazione e di aggiunta o rimozione degli scenari per provare a reinstallare i file mancanti o danneggiati.",
  "Hubo errores durante la instalación; es posible que tu copia de Velorn no se pueda usar.\n\nPuedes hacer clic en Atrás y usar las funciones de reparación y de añadir o quitar escenarios para intentar reinstalar los archivos que falten o estén dañados.")

# ---- switching discs
t("Please insert DVD number %1:disk number% and click continue.",
  "Veuillez insérer le DVD numéro %1:disk number% et cliquer sur Continuer.",
  "Bitte legen Sie DVD Nummer %1:disk number% ein und klicken Sie auf Weiter.",
  "Вставьте DVD номер %1:disk number% и нажмите «Далее».",
  "Inserisci il DVD numero %1:disk number% e fai clic su Continua.",
  "Inserta el DVD número %1:disk number% y haz clic en Continuar.")

# ---- repair
t("Please pick which copy of Velorn 10 you would like to repair.",
  "Veuillez choisir la copie de Velorn 10 à réparer.",
  "Bitte wählen Sie die Kopie von Velorn 10, die repariert werden soll.",
  "Выберите копию Velorn 10, которую нужно восстановить.",
  "Seleziona la copia di Velorn 10 che vuoi riparare.",
  "Selecciona la copia de Velorn 10 que quieres reparar.")
t("I am scanning %1:folder% for missing or damaged files.\n\nNote: if you have updated this copy of Velorn from the Internet, the repair operation will remove the updates.  Once the repair has finished, you should reapply the updates from the web.",
  "J'analyse %1:folder% pour trouver les fichiers manquants ou endommagés.\n\nRemarque : si vous avez mis à jour cette copie de Velorn par Internet, la réparation supprimera ces mises à jour.  Une fois la réparation terminée, appliquez de nouveau les mises à jour depuis le web.",
  "Ich durchsuche %1:folder% nach fehlenden oder beschädigten Dateien.\n\nHinweis: Wenn Sie diese Kopie von Velorn über das Internet aktualisiert haben, entfernt die Reparatur diese Updates.  Spielen Sie die Updates nach Abschluss der Reparatur erneut aus dem Web ein.",
  "Проверяю %1:folder% на недостающие или повреждённые файлы.\n\nПримечание: если вы обновляли эту копию Velorn через Интернет, восстановление удалит эти обновления.  После восстановления установите обновления из сети заново.",
  "Sto analizzando %1:folder% per trovare file mancanti o danneggiati.\n\nNota: se hai aggiornato questa copia di Velorn da Internet, la riparazione rimuoverà gli aggiornamenti.  Al termine della riparazione, applica di nuovo gli aggiornamenti dal web.",
  "Estoy examinando %1:folder% en busca de archivos que falten o estén dañados.\n\nNota: si has actualizado esta copia de Velorn desde Internet, la reparación eliminará las actualizaciones.  Cuando termine la reparación, vuelve a aplicar las actualizaciones desde la web.")
t("Are you sure you want to stop the repair operation?  Velorn may not be usable until repairs are complete.  You can run the repair operation on Velorn again later to complete repairs.",
  "Voulez-vous vraiment arrêter la réparation ?  Velorn risque d'être inutilisable tant que la réparation n'est pas terminée.  Vous pourrez relancer la réparation de Velorn plus tard pour l'achever.",
  "Möchten Sie die Reparatur wirklich abbrechen?  Velorn ist möglicherweise erst nach Abschluss der Reparatur wieder nutzbar.  Sie können die Reparatur von Velorn später erneut starten, um sie abzuschließen.",
  "Вы действительно хотите прервать восстановление?  Пока восстановление не завершено, Velorn может не работать.  Позже можно снова запустить восстановление Velorn и завершить его.",
  "Vuoi davvero interrompere la riparazione?  Velorn potrebbe non essere utilizzabile finché la riparazione non sarà completata.  Potrai avviare di nuovo la riparazione di Velorn più tardi per completarla.",
  "¿Seguro que quieres detener la reparación?  Es posible que Velorn no se pueda usar hasta que termine la reparación.  Puedes volver a ejecutar la reparación de Velorn más tarde para completarla.")
t("the repair operation.", "la réparation.", "die Reparatur.", "восстановление.", "la riparazione.", "la reparación.")
t("I need to install approximately %1:count% file to repair %2:path%.",
  "Je dois installer environ %1:count% fichier pour réparer %2:path%.",
  "Zur Reparatur von %2:path% muss ich etwa %1:count% Datei installieren.",
  "Для восстановления %2:path% нужно установить примерно %1:count% файл.",
  "Devo installare circa %1:count% file per riparare %2:path%.",
  "Necesito instalar aproximadamente %1:count% archivo para reparar %2:path%.")
t("I need to install approximately %1:count% files to repair %2:path%.",
  "Je dois installer environ %1:count% fichiers pour réparer %2:path%.",
  "Zur Reparatur von %2:path% muss ich etwa %1:count% Dateien installieren.",
  "Для восстановления %2:path% нужно установить примерно %1:count% файлов.",
  "Devo installare circa %1:count% file per riparare %2:path%.",
  "Necesito instalar aproximadamente %1:count% archivos para reparar %2:path%.")
gen("I need to install approximately %1:count% files to repair %2:path%.",
    "Для восстановления %2:path% нужно установить примерно %1:count% файла.")
t("You have enough free disk space to repair this copy of Velorn.",
  "Vous avez assez d'espace disque libre pour réparer cette copie de Velorn.",
  "Sie haben genug freien Speicherplatz, um diese Kopie von Velorn zu reparieren.",
  "Свободного места на диске достаточно для восстановления этой копии Velorn.",
  "Hai abbastanza spazio libero su disco per riparare questa copia di Velorn.",
  "Tienes suficiente espacio libre en disco para reparar esta copia de Velorn.")
t("You do not have enough free disk space to repair this copy of Velorn.",
  "Vous n'avez pas assez d'espace disque libre pour réparer cette copie de Velorn.",
  "Sie haben nicht genug freien Speicherplatz, um diese Kopie von Velorn zu reparieren.",
  "Свободного места на диске недостаточно для восстановления этой копии Velorn.",
  "Non hai abbastanza spazio libero su disco per riparare questa copia di Velorn.",
  "No tienes suficiente espacio libre en disco para reparar esta copia de Velorn.")
t("\n\nClick continue to begin repairing Velorn.",
  "\n\nCliquez sur Continuer pour commencer la réparation de Velorn.",
  "\n\nKlicken Sie auf Weiter, um mit der Reparatur von Velorn zu beginnen.",
  "\n\nНажмите «Далее», чтобы начать восстановление Velorn.",
  "\n\nFai clic su Continua per iniziare a riparare Velorn.",
  "\n\nHaz clic en Continuar para empezar a reparar Velorn.")
t("I am repairing %1:file path%.", "Je répare %1:file path%.", "Ich repariere %1:file path%.", "Восстанавливаю %1:file path%.", "Sto riparando %1:file path%.", "Estoy reparando %1:file path%.")
t("Repairing: %1:file path%", "Réparation : %1:file path%", "Reparatur: %1:file path%", "Восстановление: %1:file path%", "Riparazione: %1:file path%", "Reparando: %1:file path%")
t("An error occurred during the repair:",
  "Une erreur s'est produite pendant la réparation :",
  "Bei der Reparatur ist ein Fehler aufgetreten:",
  "Во время восстановления произошла ошибка:",
  "Si è verificato un errore durante la riparazione:",
  "Se produjo un error durante la reparación:")
t("Velorn may not be usable until you are able to repair the sim without errors.",
  "Velorn risque d'être inutilisable tant que vous n'aurez pas réparé le simulateur sans erreur.",
  "Velorn ist möglicherweise erst wieder nutzbar, wenn Sie den Simulator ohne Fehler reparieren konnten.",
  "Velorn может не работать, пока симулятор не удастся восстановить без ошибок.",
  "Velorn potrebbe non essere utilizzabile finché non riuscirai a riparare il simulatore senza errori.",
  "Es posible que Velorn no se pueda usar hasta que consigas reparar el simulador sin errores.")
t("the repair.", "la réparation.", "die Reparatur.", "восстановление.", "la riparazione.", "la reparación.")
t("I have finished repairing %1:install path% - click Go Back to return to the main menu.",
  "J'ai terminé la réparation de %1:install path%. Cliquez sur Retour pour revenir au menu principal.",
  "Ich habe %1:install path% fertig repariert. Klicken Sie auf Zurück, um zum Hauptmenü zurückzukehren.",
  "Восстановление %1:install path% завершено. Нажмите «Назад», чтобы вернуться в главное меню.",
  "Ho finito di riparare %1:install path%. Fai clic su Indietro per tornare al menu principale.",
  "He terminado de reparar %1:install path%. Haz clic en Atrás para volver al menú principal.")
t("There were errors during the repair; your copy of Velorn may not be usable.\n\nYou can click Go Back and use the repair and add-remove scenery functions to try to reinstall any missing or damaged files.",
  "Des erreurs se sont produites pendant la réparation ; votre copie de Velorn risque d'être inutilisable.\n\nVous pouvez cliquer sur Retour et utiliser les fonctions de réparation et d'ajout ou de suppression de décors pour tenter de réinstaller les fichiers manquants ou endommagés.",
  "Bei der Reparatur sind Fehler aufgetreten; Ihre Kopie von Velorn ist möglicherweise nicht nutzbar.\n\nSie können auf Zurück klicken und mit den Funktionen zum Reparieren und zum Hinzufügen oder Entfernen von Szenerie versuchen, fehlende oder beschädigte Dateien neu zu installieren.",
  "Во время восстановления произошли ошибки; ваша копия Velorn, возможно, не будет работать.\n\nНажмите «Назад» и воспользуйтесь восстановлением или добавлением и удалением сценерий, чтобы переустановить недостающие или повреждённые файлы.",
  "Si sono verificati errori durante la riparazione; la tua copia di Velorn potrebbe non essere utilizzabile.\n\nPuoi fare clic su Indietro e usare le funzioni di riparazione e di aggiunta o rimozione degli scenari per provare a reinstallare i file mancanti o danneggiati.",
  "Hubo errores durante la reparación; es posible que tu copia de Velorn no se pueda usar.\n\nPuedes hacer clic en Atrás y usar las funciones de reparación y de añadir o quitar escenarios para intentar reinstalar los archivos que falten o estén dañados.")

# ---- adding and removing scenery
t("Please pick which copy of Velorn 10 you would like to add scenery to.",
  "Veuillez choisir la copie de Velorn 10 à laquelle ajouter des décors.",
  "Bitte wählen Sie die Kopie von Velorn 10, der Sie Szenerie hinzufügen möchten.",
  "Выберите копию Velorn 10, в которую нужно добавить сценерии.",
  "Seleziona la copia di Velorn 10 a cui vuoi aggiungere scenari.",
  "Selecciona la copia de Velorn 10 a la que quieres añadir escenarios.")
t("I am scanning %1:install folder% to see what scenery you already have installed.\n\nNote: I am only checking for the scenery already installed from your DVDs.  This scan will not show any custom scenery downloaded from the internet.",
  "J'analyse %1:install folder% pour savoir quels décors sont déjà installés.\n\nRemarque : je ne vérifie que les décors installés depuis vos DVD.  Cette analyse ne montrera pas les décors personnalisés téléchargés sur Internet.",
  "Ich durchsuche %1:install folder%, um festzustellen, welche Szenerie Sie bereits installiert haben.\n\nHinweis: Ich prüfe nur die Szenerie, die von Ihren DVDs installiert wurde.  Aus dem Internet geladene eigene Szenerie zeigt diese Suche nicht an.",
  "Проверяю %1:install folder%, чтобы узнать, какие сценерии у вас уже установлены.\n\nПримечание: я ищу только сценерии, установленные с ваших DVD.  Сценерии, загруженные из Интернета, при этой проверке не видны.",
  "Sto analizzando %1:install folder% per capire quali scenari hai già installato.\n\nNota: controllo solo gli scenari installati dai tuoi DVD.  Questa analisi non mostrerà gli scenari personalizzati scaricati da Internet.",
  "Estoy examinando %1:install folder% para ver qué escenarios tienes ya instalados.\n\nNota: solo compruebo los escenarios instalados desde tus DVD.  Este examen no mostrará los escenarios personalizados descargados de Internet.")
t("Are you sure you want to stop scenery installation?  You can add or remove more scenery later.",
  "Voulez-vous vraiment arrêter l'installation des décors ?  Vous pourrez ajouter ou supprimer des décors plus tard.",
  "Möchten Sie die Installation der Szenerie wirklich abbrechen?  Sie können später weitere Szenerie hinzufügen oder entfernen.",
  "Вы действительно хотите прервать установку сценерий?  Добавить или удалить сценерии можно позже.",
  "Vuoi davvero interrompere l'installazione degli scenari?  Potrai aggiungere o rimuovere altri scenari più tardi.",
  "¿Seguro que quieres detener la instalación de escenarios?  Puedes añadir o quitar escenarios más tarde.")
t("the scenery install.", "l'installation des décors.", "die Installation der Szenerie.", "установку сценерий.", "l'installazione degli scenari.", "la instalación de escenarios.")
t("Click on the world map to select what scenery you would like to install.  Scenery that you deselect will be removed; scenery that you select will be installed.  If you fly into an area with no scenery installed, you will see only ocean.",
  "Cliquez sur la carte du monde pour choisir les décors à installer.  Les décors désélectionnés seront supprimés ; les décors sélectionnés seront installés.  Si vous survolez une région sans décors installés, vous ne verrez que l'océan.",
  "Klicken Sie auf die Weltkarte, um die Szenerie auszuwählen, die Sie installieren möchten.  Abgewählte Szenerie wird entfernt, ausgewählte Szenerie wird installiert.  Wenn Sie in ein Gebiet ohne installierte Szenerie fliegen, sehen Sie nur Ozean.",
  "Щёлкните по карте мира, чтобы выбрать сценерии для установки.  Сценерии, с которых снят выбор, будут удалены; выбранные сценерии будут установлены.  Если вы полетите над районом без установленных сценерий, то увидите только океан.",
  "Fai clic sulla mappa del mondo per scegliere gli scenari da installare.  Gli scenari deselezionati verranno rimossi; quelli selezionati verranno installati.  Se voli in una zona senza scenari installati, vedrai solo oceano.",
  "Haz clic en el mapa del mundo para elegir qué escenarios quieres instalar.  Los escenarios que desmarques se eliminarán; los que marques se instalarán.  Si vuelas sobre una zona sin escenarios instalados, solo verás océano.")
t("You have enough free disk space to install this scenery.",
  "Vous avez assez d'espace disque libre pour installer ces décors.",
  "Sie haben genug freien Speicherplatz, um diese Szenerie zu installieren.",
  "Свободного места на диске достаточно для установки этих сценерий.",
  "Hai abbastanza spazio libero su disco per installare questi scenari.",
  "Tienes suficiente espacio libre en disco para instalar estos escenarios.")
t("You do not have enough free disk space to install this scenery.",
  "Vous n'avez pas assez d'espace disque libre pour installer ces décors.",
  "Sie haben nicht genug freien Speicherplatz, um diese Szenerie zu installieren.",
  "Свободного места на диске недостаточно для установки этих сценерий.",
  "Non hai abbastanza spazio libero su disco per installare questi scenari.",
  "No tienes suficiente espacio libre en disco para instalar estos escenarios.")
t("I am installing new scenery for %1:install path%,",
  "J'installe les nouveaux décors pour %1:install path%.",
  "Ich installiere neue Szenerie für %1:install path%.",
  "Устанавливаю новые сценерии для %1:install path%.",
  "Sto installando i nuovi scenari per %1:install path%.",
  "Estoy instalando los nuevos escenarios para %1:install path%.")
t("An error occurred during scenery installation:",
  "Une erreur s'est produite pendant l'installation des décors :",
  "Bei der Installation der Szenerie ist ein Fehler aufgetreten:",
  "Во время установки сценерий произошла ошибка:",
  "Si è verificato un errore durante l'installazione degli scenari:",
  "Se produjo un error durante la instalación de los escenarios:")
t("You can continue with the installation and attempt to reinstall the damaged files later, or you can stop the installation",
  "Vous pouvez poursuivre l'installation et tenter de réinstaller plus tard les fichiers endommagés, ou bien arrêter l'installation.",
  "Sie können die Installation fortsetzen und später versuchen, die beschädigten Dateien neu zu installieren, oder die Installation abbrechen.",
  "Можно продолжить установку и попробовать переустановить повреждённые файлы позже или прервать установку.",
  "Puoi continuare l'installazione e provare a reinstallare più tardi i file danneggiati, oppure interrompere l'installazione.",
  "Puedes continuar con la instalación e intentar reinstalar más tarde los archivos dañados, o detener la instalación.")
t("I have successfully added and removed scenery to match your choices on the map.",
  "J'ai ajouté et supprimé les décors selon vos choix sur la carte.",
  "Ich habe Szenerie gemäß Ihrer Auswahl auf der Karte hinzugefügt und entfernt.",
  "Сценерии добавлены и удалены в соответствии с вашим выбором на карте.",
  "Ho aggiunto e rimosso gli scenari secondo le tue scelte sulla mappa.",
  "He añadido y quitado escenarios según lo que elegiste en el mapa.")
t("I have successfully installed more scenery to match your choices on the map.",
  "J'ai installé les décors supplémentaires selon vos choix sur la carte.",
  "Ich habe weitere Szenerie gemäß Ihrer Auswahl auf der Karte installiert.",
  "Дополнительные сценерии установлены в соответствии с вашим выбором на карте.",
  "Ho installato altri scenari secondo le tue scelte sulla mappa.",
  "He instalado más escenarios según lo que elegiste en el mapa.")
t("I have successfully removed scenery to match your choices on the map.",
  "J'ai supprimé les décors selon vos choix sur la carte.",
  "Ich habe Szenerie gemäß Ihrer Auswahl auf der Karte entfernt.",
  "Сценерии удалены в соответствии с вашим выбором на карте.",
  "Ho rimosso gli scenari secondo le tue scelte sulla mappa.",
  "He quitado escenarios según lo que elegiste en el mapa.")
t("I have successfully updated scenery to match your choices on the map.",
  "J'ai mis à jour les décors selon vos choix sur la carte.",
  "Ich habe die Szenerie gemäß Ihrer Auswahl auf der Karte aktualisiert.",
  "Сценерии обновлены в соответствии с вашим выбором на карте.",
  "Ho aggiornato gli scenari secondo le tue scelte sulla mappa.",
  "He actualizado los escenarios según lo que elegiste en el mapa.")
t("There were errors while adding and removing your scenery.",
  "Des erreurs se sont produites lors de l'ajout et de la suppression de vos décors.",
  "Beim Hinzufügen und Entfernen Ihrer Szenerie sind Fehler aufgetreten.",
  "При добавлении и удалении сценерий произошли ошибки.",
  "Si sono verificati errori durante l'aggiunta e la rimozione degli scenari.",
  "Hubo errores al añadir y quitar tus escenarios.")
t("There were errors while installing your scenery.",
  "Des erreurs se sont produites lors de l'installation de vos décors.",
  "Beim Installieren Ihrer Szenerie sind Fehler aufgetreten.",
  "При установке сценерий произошли ошибки.",
  "Si sono verificati errori durante l'installazione degli scenari.",
  "Hubo errores al instalar tus escenarios.")
t("There were errors while removing your scenery.",
  "Des erreurs se sont produites lors de la suppression de vos décors.",
  "Beim Entfernen Ihrer Szenerie sind Fehler aufgetreten.",
  "При удалении сценерий произошли ошибки.",
  "Si sono verificati errori durante la rimozione degli scenari.",
  "Hubo errores al quitar tus escenarios.")
t("There were errors while updating your scenery.",
  "Des erreurs se sont produites lors de la mise à jour de vos décors.",
  "Beim Aktualisieren Ihrer Szenerie sind Fehler aufgetreten.",
  "При обновлении сценерий произошли ошибки.",
  "Si sono verificati errori durante l'aggiornamento degli scenari.",
  "Hubo errores al actualizar tus escenarios.")
t("  Your copy of Velorn may not be usable.\n\nYou can click Go Back and use the repair and add-remove scenery functions to try to reinstall any missing or damaged files.",
  "  Votre copie de Velorn risque d'être inutilisable.\n\nVous pouvez cliquer sur Retour et utiliser les fonctions de réparation et d'ajout ou de suppression de décors pour tenter de réinstaller les fichiers manquants ou endommagés.",
  "  Ihre Kopie von Velorn ist möglicherweise nicht nutzbar.\n\nSie können auf Zurück klicken und mit den Funktionen zum Reparieren und zum Hinzufügen oder Entfernen von Szenerie versuchen, fehlende oder beschädigte Dateien neu zu installieren.",
  "  Ваша копия Velorn, возможно, не будет работать.\n\nНажмите «Назад» и воспользуйтесь восстановлением или добавлением и удалением сценерий, чтобы переустановить недостающие или повреждённые файлы.",
  "  La tua copia di Velorn potrebbe non essere utilizzabile.\n\nPuoi fare clic su Indietro e usare le funzioni di riparazione e di aggiunta o rimozione degli scenari per provare a reinstallare i file mancanti o danneggiati.",
  "  Es posible que tu copia de Velorn no se pueda usar.\n\nPuedes hacer clic en Atrás y usar las funciones de reparación y de añadir o quitar escenarios para intentar reinstalar los archivos que falten o estén dañados.")


# ---- the shell: alert and question windows, window titles, display modes, the key editor
t("BE ADVISED", "ATTENTION", "HINWEIS", "ВНИМАНИЕ", "ATTENZIONE", "ATENCIÓN")
t("EULA", "CONTRAT DE LICENCE", "LIZENZVERTRAG", "ЛИЦЕНЗИЯ", "CONTRATTO DI LICENZA", "CONTRATO DE LICENCIA")
t("Livery", "Livrée", "Lackierung", "Окраска", "Livrea", "Librea")
t("Version and Updates", "Version et mises à jour", "Version und Updates", "Версия и обновления",
  "Versione e aggiornamenti", "Versión y actualizaciones")
t("Open", "Ouvrir", "Öffnen", "Открыть", "Apri", "Abrir")
t("Save", "Enregistrer", "Speichern", "Сохранить", "Salva", "Guardar")
t("Don't Save", "Ne pas enregistrer", "Nicht speichern", "Не сохранять", "Non salvare", "No guardar")
t("Save changes to ", "Enregistrer les modifications de ", "Änderungen an ", "Сохранить изменения в ",
  "Salvare le modifiche a ", "¿Guardar los cambios de ")
t("first?", "d'abord ?", "zuerst speichern?", "сначала?", "prima?", "primero?")
t("Default Monitor Settings", "Réglages par défaut du moniteur", "Standardeinstellungen des Monitors",
  "Стандартные настройки монитора", "Impostazioni predefinite del monitor",
  "Configuración predeterminada del monitor")
t("Select the key you'd like to program from the list on the left of this screen and hit any key you like! Then select the group above and the item at right to assign some funtion to that keypress!",
  "Choisissez à gauche la touche à programmer et appuyez sur la touche voulue ! Choisissez ensuite le groupe ci-dessus et l'élément à droite pour lui attribuer une fonction !",
  "Wählen Sie links die Taste, die Sie belegen möchten, und drücken Sie eine beliebige Taste! Wählen Sie dann oben die Gruppe und rechts den Eintrag für ihre Funktion!",
  "Выберите слева клавишу, которую хотите настроить, и нажмите любую клавишу! Затем выберите группу выше и пункт справа, чтобы назначить ей функцию!",
  "Scegli a sinistra il tasto da programmare e premi il tasto che vuoi! Poi scegli il gruppo qui sopra e la voce a destra per assegnargli una funzione!",
  "Elige a la izquierda la tecla que quieres programar y pulsa la tecla que quieras. Luego elige el grupo de arriba y el elemento de la derecha para asignarle una función.")
t("Add New Key Assignment", "Nouvelle affectation", "Neue Tastenbelegung", "Новое назначение",
  "Nuova assegnazione", "Nueva asignación")
t("Delete Selected Key Assignment", "Supprimer l'affectation", "Belegung löschen", "Удалить назначение",
  "Elimina assegnazione", "Eliminar asignación")
t("|-custom cmnds from plugins", "|-commandes des plugins", "|-Plugin-Befehle", "|-команды плагинов",
  "|-comandi dei plugin", "|-comandos de plugins")

# ---- OpenGL start-up and failure alerts
t("Your graphics hardware cannot support Velorn. Velorn requires a graphics card with 16 MB of VRAM and multitexturing.",
  "Votre matériel graphique ne peut pas faire tourner Velorn. Velorn exige une carte graphique avec 16 Mo de mémoire vidéo et le multitexturage.",
  "Ihre Grafikhardware kann Velorn nicht ausführen. Velorn braucht eine Grafikkarte mit 16 MB VRAM und Multitexturing.",
  "Ваша видеосистема не подходит для Velorn. Для Velorn нужна видеокарта с 16 МБ видеопамяти и поддержкой мультитекстурирования.",
  "Il tuo hardware grafico non può eseguire Velorn. Velorn richiede una scheda grafica con 16 MB di VRAM e il multitexturing.",
  "Tu hardware gráfico no puede ejecutar Velorn. Velorn necesita una tarjeta gráfica con 16 MB de VRAM y multitextura.")
t("You do not have OpenGL drivers installed!", "Aucun pilote OpenGL n'est installé !",
  "Es sind keine OpenGL-Treiber installiert!", "Драйверы OpenGL не установлены!",
  "Non hai driver OpenGL installati!", "¡No tienes controladores OpenGL instalados!")
t("Your system does not meet Velorn's hardware requirements.",
  "Votre système ne répond pas à la configuration matérielle requise par Velorn.",
  "Ihr System erfüllt die Hardware-Anforderungen von Velorn nicht.",
  "Ваш компьютер не отвечает требованиям Velorn к оборудованию.",
  "Il tuo sistema non soddisfa i requisiti hardware di Velorn.",
  "Tu sistema no cumple los requisitos de hardware de Velorn.")
t("You have used the force-run command inline option to run Velorn anyway, but it may crash.",
  "Vous avez tout de même lancé Velorn avec l'option de ligne de commande force-run, mais il risque de planter.",
  "Sie haben Velorn mit der Befehlszeilenoption force-run trotzdem gestartet, es kann aber abstürzen.",
  "Вы всё же запустили Velorn с параметром командной строки force-run, но он может аварийно завершиться.",
  "Hai avviato comunque Velorn con l'opzione della riga di comando force-run, ma potrebbe bloccarsi.",
  "Has iniciado Velorn de todos modos con la opción de línea de comandos force-run, pero puede fallar.")
# "Go to " + page + " for ..." and "See " + page + " for ...": the page stays in the middle.
t("Go to ", "Consultez ", "Auf ", "Зайдите на ", "Visita ", "Visita ")
t(" for system requirements and tech support information.",
  " pour la configuration requise et l'assistance technique.",
  " finden Sie die Systemanforderungen und technische Hilfe.",
  " — там требования к системе и техническая поддержка.",
  " per i requisiti di sistema e l'assistenza tecnica.",
  " para ver los requisitos del sistema y obtener asistencia técnica.")
t("First, try updating or re-installing your graphics drivers.",
  "Essayez d'abord de mettre à jour ou de réinstaller vos pilotes graphiques.",
  "Aktualisieren Sie zuerst Ihre Grafiktreiber oder installieren Sie sie neu.",
  "Сначала попробуйте обновить или переустановить драйверы видеокарты.",
  "Prova prima ad aggiornare o a reinstallare i driver grafici.",
  "Primero prueba a actualizar o reinstalar los controladores gráficos.")
t("If this does not help, check what your graphics card supports.",
  "Si cela ne suffit pas, vérifiez ce que prend en charge votre carte graphique.",
  "Hilft das nicht, prüfen Sie, was Ihre Grafikkarte unterstützt.",
  "Если это не поможет, проверьте, что поддерживает ваша видеокарта.",
  "Se non basta, verifica che cosa supporta la tua scheda grafica.",
  "Si no funciona, comprueba qué admite tu tarjeta gráfica.")
t("For tech support, email ", "Pour l'assistance technique, écrivez à ", "Technische Hilfe per E-Mail: ",
  "Техническая поддержка по электронной почте: ", "Per l'assistenza tecnica scrivi a ",
  "Para obtener asistencia técnica, escribe a ")
t("I can not find a 3-D accelerator card that can handle OpenGL that has correctly installed drivers.",
  "Je ne trouve aucune carte accélératrice 3D compatible OpenGL dont les pilotes sont correctement installés.",
  "Ich finde keine OpenGL-fähige 3D-Beschleunigerkarte mit richtig installierten Treibern.",
  "Не найдена видеокарта с 3D-ускорением и поддержкой OpenGL с правильно установленными драйверами.",
  "Non trovo una scheda acceleratrice 3D compatibile con OpenGL con i driver installati correttamente.",
  "No encuentro ninguna tarjeta aceleradora 3D compatible con OpenGL con los controladores bien instalados.")
t("I will still let you run the simulator, but the frame rate will NOT allow for a good simulation.",
  "Je vous laisse quand même lancer le simulateur, mais la fréquence d'images NE permettra PAS une bonne simulation.",
  "Sie können den Simulator trotzdem starten, aber die Bildrate reicht NICHT für eine gute Simulation.",
  "Симулятор всё равно запустится, но частота кадров НЕ позволит добиться хорошей симуляции.",
  "Ti lascio comunque avviare il simulatore, ma la frequenza dei fotogrammi NON consentirà una buona simulazione.",
  "Te dejaré iniciar el simulador de todos modos, pero la velocidad de fotogramas NO permitirá una buena simulación.")
t("For you to fly realistically, you must use Velorn version Oldline, or get a 3-D accelerator card that can handle OpenGL.",
  "Pour voler de façon réaliste, utilisez la version Oldline de Velorn ou procurez-vous une carte accélératrice 3D compatible OpenGL.",
  "Für realistisches Fliegen brauchen Sie Velorn in der Version Oldline oder eine OpenGL-fähige 3D-Beschleunigerkarte.",
  "Чтобы летать реалистично, используйте версию Velorn Oldline или установите видеокарту с 3D-ускорением и поддержкой OpenGL.",
  "Per volare in modo realistico devi usare la versione Oldline di Velorn oppure procurarti una scheda acceleratrice 3D compatibile con OpenGL.",
  "Para volar de forma realista debes usar la versión Oldline de Velorn o conseguir una tarjeta aceleradora 3D compatible con OpenGL.")
t("See ", "Consultez ", "Auf ", "Зайдите на ", "Visita ", "Visita ")
t(" for a list of the currently-compatible 3-D video cards.",
  " pour la liste des cartes vidéo 3D actuellement compatibles.",
  " finden Sie eine Liste der derzeit kompatiblen 3D-Grafikkarten.",
  " — там список совместимых сейчас видеокарт с 3D-ускорением.",
  " per l'elenco delle schede video 3D attualmente compatibili.",
  " para ver la lista de tarjetas de vídeo 3D compatibles actualmente.")
t("There was a problem setting up OpenGL.", "Un problème est survenu lors de la configuration d'OpenGL.",
  "Beim Einrichten von OpenGL ist ein Problem aufgetreten.", "Не удалось настроить OpenGL.",
  "Si è verificato un problema nella configurazione di OpenGL.", "Hubo un problema al configurar OpenGL.")
t("You can still fly, but you may experience pauses during flight while scenery loads.",
  "Vous pouvez quand même voler, mais le vol risque de marquer des pauses pendant le chargement des décors.",
  "Sie können trotzdem fliegen, aber während die Szenerie lädt, kann es Pausen geben.",
  "Летать можно, но во время загрузки сценерий полёт может прерываться паузами.",
  "Puoi comunque volare, ma potresti notare delle pause durante il volo mentre si caricano gli scenari.",
  "Puedes volar igualmente, pero puede haber pausas durante el vuelo mientras se cargan los escenarios.")
t("(Please send your log.txt file to Quorrel for debugging purposes.)",
  "(Veuillez envoyer votre fichier log.txt à Quorrel pour le débogage.)",
  "(Bitte senden Sie Ihre Datei log.txt zur Fehlersuche an Quorrel.)",
  "(Отправьте, пожалуйста, файл log.txt в Quorrel для отладки.)",
  "(Invia il tuo file log.txt a Quorrel per il debug.)",
  "(Envía tu archivo log.txt a Quorrel para la depuración.)")
t("Velorn has run out of video card memory.", "Velorn n'a plus de mémoire vidéo.",
  "Velorn hat keinen Grafikspeicher mehr.", "У Velorn закончилась видеопамять.",
  "Velorn ha esaurito la memoria della scheda video.", "Velorn se ha quedado sin memoria de vídeo.")
t("I was unable to shift the scenery.", "Je n'ai pas pu déplacer les décors.",
  "Ich konnte die Szenerie nicht verschieben.", "Не удалось сдвинуть сценерии.",
  "Non sono riuscito a spostare gli scenari.", "No he podido desplazar los escenarios.")
t("Try running Velorn with lower rendering settings.",
  "Essayez de lancer Velorn avec des réglages de rendu plus bas.",
  "Starten Sie Velorn mit niedrigeren Grafikeinstellungen.",
  "Попробуйте запустить Velorn с более низкими настройками графики.",
  "Prova ad avviare Velorn con impostazioni di rendering più basse.",
  "Prueba a ejecutar Velorn con una configuración de gráficos más baja.")
t("If that does not help, please report this to Quorrel!", "Si cela ne suffit pas, signalez-le à Quorrel !",
  "Hilft das nicht, melden Sie es bitte Quorrel!", "Если это не поможет, сообщите об этом в Quorrel!",
  "Se non basta, segnalalo a Quorrel!", "Si no funciona, ¡comunícalo a Quorrel!")
t("We were unable to load the shader file:", "Impossible de charger le fichier de shader :",
  "Die Shader-Datei konnte nicht geladen werden:", "Не удалось загрузить файл шейдера:",
  "Impossibile caricare il file dello shader:", "No se ha podido cargar el archivo del shader:")
t("Re-run the Velorn installer/updater to correct this problem.",
  "Relancez l'installateur ou la mise à jour de Velorn pour corriger ce problème.",
  "Starten Sie den Installer bzw. Updater von Velorn erneut, um das Problem zu beheben.",
  "Запустите установщик или программу обновления Velorn ещё раз, чтобы исправить ошибку.",
  "Esegui di nuovo il programma di installazione o di aggiornamento di Velorn per risolvere il problema.",
  "Vuelve a ejecutar el instalador o el actualizador de Velorn para corregir el problema.")

def esc(s):
    return s.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n") if False else s.replace("\r", "\\r").replace("\n", "\\n")


def french_spacing(s):
    # The blank that French puts before ; : ? ! and inside guillemets must not break a line:
    # the wrapping breaks only at plain blanks, so it becomes a no-break space.
    for a, b in ((" ;", "\u00a0;"), (" :", "\u00a0:"), (" ?", "\u00a0?"), (" !", "\u00a0!"),
                 ("« ", "«\u00a0"), (" »", "\u00a0»")):
        s = s.replace(a, b)
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "app")
    for li, lang in enumerate(LANGS):
        lines = ["I", "900 version", "TRANSLATION", "",
                 "# The interface texts of the Velorn Web Updater in " + lang + "; written by",
                 "# resources/translations-src/make_translations.py, edit the table there.", ""]
        for en, tr in T:
            value = french_spacing(tr[li]) if lang == "French" else tr[li]
            lines.append("STRING " + esc(en) + "====" + esc(value))
        if lang == "Russian":
            lines.append("")
            for en, ru in GEN.items():
                lines.append("GENITIVE " + esc(en) + "====" + esc(ru))
        with open(os.path.join(out_dir, lang + ".txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
