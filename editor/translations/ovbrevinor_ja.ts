<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>OvFatalError</name>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>The plug-in has encounterred an error, and it will terminate. 
&lt;p&gt;Please contact our techincal support with the dumped trace file, or 
Search Orvel Knowledge Base for possible solution.</source>
        <translation>プラグインでエラーが発生したため、終了します。
&lt;p&gt;ダンプしたトレースファイルを添えてテクニカルサポートにお問い合わせいただくか、
Orvel ナレッジベースで解決方法を検索してください。</translation>
    </message>
    <message>
        <source>Dump Trace</source>
        <translation>トレースをダンプ</translation>
    </message>
    <message>
        <source>Search Knowledge Base</source>
        <translation>ナレッジベースを検索</translation>
    </message>
</context>
<context>
    <name>OvPresets</name>
    <message>
        <source>Preset Thumbnail View</source>
        <translation>プリセットのサムネイル表示</translation>
    </message>
    <message>
        <source>The preset thumbnail view displays a thumbnail view of the effect of a preset when the preset is applied.</source>
        <translation>プリセットのサムネイル表示には、プリセットを適用したときの効果がサムネイルで表示されます。</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Displays all installed presets. Click on a preset to apply it.</source>
        <translation>インストールされているすべてのプリセットを表示します。プリセットをクリックすると適用されます。</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Delete Preset Failed&lt;/h3&gt;&lt;p&gt;You cannot delete a predefined preset.</source>
        <translation>&lt;h3&gt;プリセットを削除できませんでした&lt;/h3&gt;&lt;p&gt;定義済みのプリセットは削除できません。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset file holds %1 presets, which would all be deleted. Do you want to delete them?</source>
        <translation>&lt;p&gt;このプリセットファイルには %1 個のプリセットが含まれており、すべて削除されます。削除しますか?</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Delete Preset Failed&lt;/h3&gt;&lt;p&gt;Failed to delete the file.</source>
        <translation>&lt;h3&gt;プリセットを削除できませんでした&lt;/h3&gt;&lt;p&gt;ファイルを削除できませんでした。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset file already exists.</source>
        <translation>&lt;p&gt;このプリセットファイルは既に存在します。</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Orvel Preset files (*.ovp)</source>
        <translation>Orvel プリセットファイル (*.ovp)</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name is empty. Please enter a preset name.</source>
        <translation>&lt;p&gt;プリセット名が空です。プリセット名を入力してください。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name you entered is a predefined preset. Please use another name.</source>
        <translation>&lt;p&gt;入力したプリセット名は定義済みのプリセットです。別の名前を使用してください。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name already exists. Do you want to overwrite it?</source>
        <translation>&lt;p&gt;このプリセット名は既に存在します。上書きしますか?</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Save Preset Failed&lt;/h3&gt;&lt;p&gt;Failed to save the preset.</source>
        <translation>&lt;h3&gt;プリセットを保存できませんでした&lt;/h3&gt;&lt;p&gt;プリセットの保存に失敗しました。</translation>
    </message>
    <message>
        <source>Generating preset thumbnails ...</source>
        <translation>プリセットのサムネイルを作成しています...</translation>
    </message>
</context>
<context>
    <name>OvSavePresetDialog</name>
    <message>
        <source>Nature and Landscape</source>
        <translation>自然・風景</translation>
    </message>
    <message>
        <source>People and Animals</source>
        <translation>人物・動物</translation>
    </message>
    <message>
        <source>Architecture and Buildings</source>
        <translation>建築・建物</translation>
    </message>
    <message>
        <source>Flowers and Plants</source>
        <translation>花・植物</translation>
    </message>
    <message>
        <source>Objects and Still Life</source>
        <translation>物・静物</translation>
    </message>
    <message>
        <source>Black and White</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Also Good For</source>
        <translation>その他の適した用途</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>プリセットを保存</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>プリセット名:</translation>
    </message>
    <message>
        <source>Created By:</source>
        <translation>作成者:</translation>
    </message>
    <message>
        <source>Good For:</source>
        <translation>適した用途:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>説明:</translation>
    </message>
</context>
</TS>
