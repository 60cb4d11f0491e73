/* A registered partner by its CNPJ or CPF, digits compared (the first, when it repeats). */
SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE OBRIX.SO_NUMERO(CPF_CNPJ) = OBRIX.SO_NUMERO(:cnpj)
