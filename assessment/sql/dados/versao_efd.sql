-- The EFD layout code of the period that starts on :data (VERSAO_EFD of the period list).
SELECT SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_EFD_FISCAL(:data), 1, 3) VERSAO_EFD FROM DUAL
