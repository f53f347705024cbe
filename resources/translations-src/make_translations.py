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
t("-proxy host", "-hôte proxy", "-Proxy-Host", "-прокси-сервер", "-host proxy", "-host del proxy")
t("-proxy port", "-port proxy", "-Proxy-Port", "-порт прокси", "-porta proxy", "-puerto del proxy")

# ---- alerts and questions of the engine and the shell
t("Understood", "Compris", "Verstanden", "Понятно", "Ho capito", "Entendido")
t("OK", "OK", "OK", "ОК", "OK", "Aceptar")
t("Cancel", "Annuler", "Abbrechen", "Отмена", "Annulla", "Cancelar")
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
t("No problem... grab it at the download section of www.velorn.example.",
  "Pas de souci... vous le trouverez dans la rubrique Téléchargements de www.velorn.example.",
  "Kein Problem... Sie finden ihn im Download-Bereich von www.velorn.example.",
  "Не беда... возьмите его в разделе загрузок на www.velorn.example.",
  "Nessun problema... lo trovi nella sezione download di www.velorn.example.",
  "No hay problema... lo encontrarás en la sección de descargas de www.velorn.example.")
t("The installer cannot extract a file.", "L'installateur ne parvient pas à extraire un fichier.",
  "Der Installer kann eine Datei nicht entpacken.", "Установщику не удаётся распаковать файл.",
  "Il programma di installazione non riesce a estrarre un file.", "El instalador no puede extraer un archivo.")
t("Error: ", "Erreur : ", "Fehler: ", "Ошибка: ", "Errore: ", "Error: ")
t("Compressed File: ", "Fichier compressé : ", "Komprimierte Datei: ", "Сжатый файл: ", "File compresso: ", "Archivo comprimido: ")
t("Destination: ", "Destination : ", "Ziel: ", "Куда: ", "Destinazione: ", "Destino: ")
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
t("OVERWRITE THE OLD FILE", "REMPLACER L'ANCIEN FICHIER", "ALTE DATEI ÜBERSCHREIBEN", "ЗАМЕНИТЬ СТАРЫЙ ФАЙЛ", "SOVRASCRIVI IL VECCHIO FILE", "SOBRESCRIBIR EL ARCHIVO ANTIGUO")
t("DELETE THE OLD FILE", "SUPPRIMER L'ANCIEN FICHIER", "ALTE DATEI LÖSCHEN", "УДАЛИТЬ СТАРЫЙ ФАЙЛ", "ELIMINA IL VECCHIO FILE", "ELIMINAR EL ARCHIVO ANTIGUO")
t("KEEP THE OLD FILE", "GARDER L'ANCIEN FICHIER", "ALTE DATEI BEHALTEN", "ОСТАВИТЬ СТАРЫЙ ФАЙЛ", "MANTIENI IL VECCHIO FILE", "CONSERVAR EL ARCHIVO ANTIGUO")
t("OVERWRITE EVERY OLD FILE IN THIS DIRECTORY", "REMPLACER TOUS LES ANCIENS FICHIERS DE CE DOSSIER",
  "ALLE ALTEN DATEIEN IN DIESEM ORDNER ÜBERSCHREIBEN", "ЗАМЕНИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "SOVRASCRIVI TUTTI I VECCHI FILE DI QUESTA CARTELLA", "SOBRESCRIBIR TODOS LOS ARCHIVOS ANTIGUOS DE ESTA CARPETA")
t("DELETE EVERY OLD FILE IN THIS DIRECTORY", "SUPPRIMER TOUS LES ANCIENS FICHIERS DE CE DOSSIER",
  "ALLE ALTEN DATEIEN IN DIESEM ORDNER LÖSCHEN", "УДАЛИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "ELIMINA TUTTI I VECCHI FILE DI QUESTA CARTELLA", "ELIMINAR TODOS LOS ARCHIVOS ANTIGUOS DE ESTA CARPETA")
t("KEEP EVERY OLD FILE IN THIS DIRECTORY", "GARDER TOUS LES ANCIENS FICHIERS DE CE DOSSIER",
  "ALLE ALTEN DATEIEN IN DIESEM ORDNER BEHALTEN", "ОСТАВИТЬ ВСЕ СТАРЫЕ ФАЙЛЫ В ЭТОЙ ПАПКЕ",
  "MANTIENI TUTTI I VECCHI FILE DI QUESTA CARTELLA", "CONSERVAR TODOS LOS ARCHIVOS ANTIGUOS DE ESTA CARPETA")
t("SAY INTENTIONS", "QUE VOULEZ-VOUS FAIRE ?", "WIE MÖCHTEN SIE VORGEHEN?", "ЧТО ДЕЛАТЬ?",
  "COSA VUOI FARE?", "¿QUÉ QUIERES HACER?")
t("CANCEL THE WHOLE INSTALLATION!", "ANNULER TOUTE L'INSTALLATION !", "GESAMTE INSTALLATION ABBRECHEN!",
  "ОТМЕНИТЬ ВСЮ УСТАНОВКУ!", "ANNULLA L'INTERA INSTALLAZIONE!", "¡CANCELAR TODA LA INSTALACIÓN!")


def esc(s):
    return s.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n") if False else s.replace("\r", "\\r").replace("\n", "\\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "app")
    for li, lang in enumerate(LANGS):
        lines = ["I", "900 version", "TRANSLATION", "",
                 "# The interface texts of the Velorn Web Updater in " + lang + "; written by",
                 "# resources/translations-src/make_translations.py, edit the table there.", ""]
        for en, tr in T:
            lines.append("STRING " + esc(en) + "====" + esc(tr[li]))
        if lang == "Russian":
            lines.append("")
            for en, ru in GEN.items():
                lines.append("GENITIVE " + esc(en) + "====" + esc(ru))
        with open(os.path.join(out_dir, lang + ".txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
